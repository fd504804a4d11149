#!/usr/bin/env bash
# tools/setup.sh where a package is missing and the user can neither be root nor use sudo:
# it names the package and the apt-get line, attempts no installation, builds nothing and
# ends with status 1. It runs a copy of the script whose list adds a package no machine
# has, without a terminal, as user nobody (through setpriv as root, or passwordless sudo)
# or else as the user running the test, whose sudo then has nowhere to ask for a password.
# Usage: setup_test.sh SOURCE_DIR SCRATCH_DIR
set -u
source=$1 scratch=$2
. "$(dirname "$0")/checks.sh"

rm -rf "$scratch"
mkdir -p "$scratch/tree/tools" || exit 1
cp "$source/tools/setup.sh" "$source/tools/debian-packages.txt" "$scratch/tree/tools/" || exit 1
echo "example   tandem-no-such-package  # a package that is never installed" \
  >>"$scratch/tree/tools/debian-packages.txt"
chmod -R a+rX "$scratch"

nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [ "$(id -u)" -eq 0 ]; then
  as_user=("${nobody[@]}")
elif sudo -n true 2>/dev/null; then
  as_user=(sudo -n "${nobody[@]}")
else
  as_user=()
fi
setup() { # runs the copy in a session of its own, without a terminal
  setsid -w "${as_user[@]}" bash "$scratch/tree/tools/setup.sh" "$@" </dev/null
}

setup example >"$scratch/out.txt" 2>"$scratch/err.txt"
check "status 1" test $? -eq 1
check "the missing package is named" \
  grep -q "^tools/setup.sh: not root, .*missing: .*tandem-no-such-package" "$scratch/err.txt"
check "the apt-get line to type" grep -qx "  apt-get install .*tandem-no-such-package" \
  "$scratch/err.txt"
check "no installation attempted" test ! -s "$scratch/out.txt"
check "nothing built" test ! -e "$scratch/tree/build"
setup --missing test >"$scratch/missing.txt" 2>&1
check "--missing lists it" grep -qx tandem-no-such-package "$scratch/missing.txt"
setup tests >/dev/null 2>&1
check "an unknown set is a usage error" test $? -eq 2
if [ "$failures" -ne 0 ]; then
  cat "$scratch/err.txt" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
