#!/usr/bin/env bash
# tandem's source tree taken in by another project (add_subdirectory): that project gets
# tandem::tandem, and none of tandem's tests, Python module, install rules or example
# target, which are tandem's own only when it is built by itself. Configures only.
# Usage: embed_test.sh CMAKE CTEST SOURCE_DIR SCRATCH_DIR
set -u
cmake=$1 ctest=$2 source=$3 scratch=$4
. "$(dirname "$0")/checks.sh"

rm -rf "$scratch"
mkdir -p "$scratch" || exit 1
build=$scratch/build
"$cmake" -S "$source/tests/consumer" -B "$build" -DTANDEM_SOURCE_DIR="$source" \
  -DCMAKE_BUILD_TYPE=Release >"$scratch/configure.log" 2>&1
check "a project that takes tandem in configures and links tandem::tandem" test $? -eq 0 ||
  { tail -20 "$scratch/configure.log" >&2; exit 1; }
for option in TANDEM_BUILD_TESTS TANDEM_BUILD_PYTHON TANDEM_INSTALL; do
  check "$option is off" grep -qx "$option:BOOL=OFF" "$build/CMakeCache.txt"
done
check "none of tandem's tests join the project's" \
  sh -c "cd '$build' && '$ctest' -N | grep -qx 'Total Tests: 0'"
"$cmake" --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1
check "cmake --install runs" test $? -eq 0
check "and installs nothing of tandem" test -z "$(find "$scratch/prefix" -type f 2>/dev/null)"
check "no run-example target" sh -c "! '$cmake' --build '$build' --target help | grep run-example >/dev/null"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
