#!/usr/bin/env bash
# Sets a Debian machine up for tandem and builds it: installs the Debian packages a set
# needs that are missing (tools/debian-packages.txt), then runs the CMake workflow of the
# same name in the source tree.
#
#   tools/setup.sh example       then cmake --workflow --preset example (the Hilda example)
#   tools/setup.sh test          then cmake --workflow --preset test (every test)
#   tools/setup.sh ci            the packages of .ci/run as well (clang, Slurm, pip); no build
#   tools/setup.sh --missing SET lists the packages of SET that are not installed
#
# apt-get runs as root, or through sudo (which may ask for a password). With neither, or
# when apt-get fails, nothing is built: the missing packages and the apt-get line to type
# are written on standard error and the status is 1. Usage errors: status 2. Otherwise the
# status is the workflow's. Run it as yourself: the build tree is yours, only apt-get needs
# root.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
list=$here/debian-packages.txt
me="tools/setup.sh"

usage() {
  echo "usage: $me example|test|ci, or $me --missing example|test|ci" >&2
  exit 2
}

# The packages of a set and of the sets above it, in the list's order.
packages_of() {
  local wanted=$1 set package rank=0 wanted_rank
  case $wanted in
    example) wanted_rank=1 ;;
    test) wanted_rank=2 ;;
    ci) wanted_rank=3 ;;
  esac
  while read -r set package _; do
    case $set in
      example) rank=1 ;;
      test) rank=2 ;;
      ci) rank=3 ;;
      *) continue ;; # comments and blank lines
    esac
    [ "$rank" -le "$wanted_rank" ] && echo "$package"
  done <"$list"
}

# The packages of a set that dpkg does not know as installed.
missing_of() {
  local package
  for package in $(packages_of "$1"); do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
      echo "$package"
  done
}

refuse() { # why, then the packages still missing
  local why=$1
  shift
  {
    echo "$me: $why; these Debian packages are missing: $*"
    echo "Install them as root, then run $me again:"
    echo "  apt-get install $*"
  } >&2
  exit 1
}

# apt-get as root: directly, through sudo without a password, or through sudo asking for
# one where there is a terminal to ask on. Prints the command prefix, or fails.
root_prefix() {
  if [ "$(id -u)" -eq 0 ]; then
    echo env
  elif command -v sudo >/dev/null 2>&1 &&
    { sudo -n true 2>/dev/null || { : </dev/tty; } 2>/dev/null; }; then
    echo sudo env
  else
    return 1
  fi
}

install_missing() {
  local set=$1 prefix
  local -a missing
  mapfile -t missing < <(missing_of "$set")
  [ ${#missing[@]} -eq 0 ] && return 0
  prefix=$(root_prefix) || refuse "not root, and sudo cannot be used here" "${missing[@]}"
  echo "$me: installing ${#missing[@]} Debian packages: ${missing[*]}"
  # A machine that cannot reach its mirrors may still install from what it has fetched.
  # shellcheck disable=SC2086 # the prefix is words
  $prefix DEBIAN_FRONTEND=noninteractive apt-get update -q ||
    echo "$me: apt-get update failed; installing from the package lists as they are" >&2
  # shellcheck disable=SC2086
  if ! $prefix DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; then
    mapfile -t missing < <(missing_of "$set")
    refuse "apt-get failed" "${missing[@]}"
  fi
  mapfile -t missing < <(missing_of "$set")
  [ ${#missing[@]} -eq 0 ] || refuse "apt-get did not install everything" "${missing[@]}"
}

# The presets and workflows need CMake 3.25 (Debian 12's); older ones reject the presets
# file with a message that does not say so.
check_cmake() {
  local version major minor
  version=$(cmake --version 2>/dev/null | sed -n 's/^cmake version \([0-9.]*\).*/\1/p')
  IFS=. read -r major minor _ <<<"${version:-0.0}"
  if [ "$major" -lt 3 ] || { [ "$major" -eq 3 ] && [ "$minor" -lt 25 ]; }; then
    echo "$me: the presets need CMake 3.25 or later (Debian 12's); this machine has" \
      "${version:-none}" >&2
    exit 1
  fi
}

[ $# -ge 1 ] || usage
if [ "$1" = --missing ]; then
  [ $# -eq 2 ] || usage
  case $2 in example | test | ci) ;; *) usage ;; esac
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "$me: no dpkg-query: not a Debian system" >&2
    exit 1
  fi
  missing_of "$2"
  exit 0
fi
[ $# -eq 1 ] || usage
case $1 in example | test | ci) ;; *) usage ;; esac

if command -v dpkg-query >/dev/null 2>&1; then
  install_missing "$1"
else
  echo "$me: not a Debian system (no dpkg-query): installing nothing; in Debian's names," \
    "the $1 set needs: $(packages_of "$1" | tr '\n' ' ')" >&2
fi
[ "$1" = ci ] && exit 0
check_cmake
cd "$source_dir" && exec cmake --workflow --preset "$1"
