#!/bin/sh
# Makes sure what building and testing need is there. Without arguments: a C++20
# compiler, CMake and make, GoogleTest, the ncurses terminal library, tmux and ps for the
# test that drives the program in a real terminal, man for the test of the installation,
# python3 for the tests that read the CSV tables and the iCalendar file with standard
# readers (python3-icalendar), and the maps' GeoJSON (python3-shapely); the date/tz
# library and the time zone database for zones by name. With
# arguments: those Debian packages (the ephemeris fit, the fuzzers and the benchmarks name
# theirs).
#
# Where apt is the package manager (Debian and its derivatives), missing packages are
# installed. Elsewhere nothing is installed: the tools and libraries are looked for, and
# what is missing is named, with a non-zero exit status.
#   usage: tools/install-deps.sh [PACKAGE...]
set -eu
default_packages="g++ cmake make libgtest-dev libncurses-dev libhowardhinnant-date-dev tzdata libcairo2-dev pkg-config fonts-dejavu-core poppler-utils librsvg2-bin tmux procps man-db python3 python3-icalendar python3-shapely"

if command -v dpkg-query >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
  if [ "$#" -gt 0 ]; then packages="$*"; else packages="$default_packages"; fi
  missing=""
  for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && exit 0
  echo "installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
  exit 0
fi

if [ "$#" -gt 0 ]; then
  echo "install-deps: no apt here; install these (Debian names) with your system's package manager: $*" >&2
  exit 1
fi

# Not Debian: look for each thing the build and the tests use.
missing=""
cxx=""
for c in "${CXX:-}" c++ g++ clang++; do
  if [ -n "$c" ] && command -v "$c" >/dev/null 2>&1; then cxx=$c; break; fi
done
[ -n "$cxx" ] || missing="$missing|a C++20 compiler (g++ 10 or later, or clang++)"
command -v cmake >/dev/null 2>&1 || missing="$missing|CMake 3.20 or later"
command -v make >/dev/null 2>&1 || missing="$missing|make"
command -v tmux >/dev/null 2>&1 || missing="$missing|tmux (for the real-terminal test)"
command -v ps >/dev/null 2>&1 || missing="$missing|ps (procps, for the real-terminal test)"
command -v man >/dev/null 2>&1 || missing="$missing|man (for the test of the installation)"
command -v python3 >/dev/null 2>&1 || missing="$missing|python3 (for the test that reads the CSV tables)"
if [ -n "$cxx" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  printf '#include <gtest/gtest.h>\nTEST(A, B) {}\n' >"$work/g.cpp"
  "$cxx" -std=c++20 -c "$work/g.cpp" -o "$work/g.o" >/dev/null 2>&1 ||
    missing="$missing|GoogleTest (headers gtest/gtest.h and its libraries)"
  printf '#include <curses.h>\n#include <term.h>\nint main() { return setupterm(nullptr, 1, nullptr); }\n' >"$work/t.cpp"
  "$cxx" -std=c++20 "$work/t.cpp" -o "$work/t" -lncurses >/dev/null 2>&1 ||
    "$cxx" -std=c++20 "$work/t.cpp" -o "$work/t" -lncurses -ltinfo >/dev/null 2>&1 ||
    missing="$missing|the ncurses library with its headers (term.h)"
  printf '#include <date/tz.h>\nint main() { return date::locate_zone("UTC") == nullptr; }\n' >"$work/z.cpp"
  "$cxx" -std=c++20 "$work/z.cpp" -o "$work/z" -ldate-tz >/dev/null 2>&1 && "$work/z" ||
    missing="$missing|the date/tz library (date/tz.h, libdate-tz) and the time zone database (tzdata)"
fi
[ -z "$missing" ] && exit 0
echo "install-deps: missing, and no apt here to install it; please install:" >&2
echo "$missing" | tr '|' '\n' | sed '/^$/d; s/^/  - /' >&2
exit 1
