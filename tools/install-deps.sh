#!/bin/sh
# Installs Debian packages that are missing. Without arguments: what building and testing
# the program need (the compiler and CMake, GoogleTest, the ncurses terminal library, and
# tmux and procps for the test that drives the program in a real terminal). With arguments: those
# packages (the ephemeris fit, the fuzzers and the benchmarks name theirs).
#   usage: tools/install-deps.sh [PACKAGE...]
set -eu
if [ "$#" -gt 0 ]; then packages="$*"; else packages="g++ cmake make libgtest-dev libncurses-dev tmux procps"; fi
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
