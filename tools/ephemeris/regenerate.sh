#!/bin/sh
# Regenerates src/data/ephemeris_series.cpp and tools/ephemeris/FIT_REPORT.md from JPL
# DE200. Run from anywhere; installs casacore and DE200 from Debian when missing.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
tools/ephemeris/install-deps.sh
cmake -S . -B build-tools -DSTARCODEXARIUM_EPHEMERIS_TOOL=ON -DSTARCODEXARIUM_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-tools --target fit_de200 -j "$(nproc 2>/dev/null || echo 2)"
# casacore finds its data through ~/.casarc; give it one of its own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data=$(dpkg -L casacore-data-jpl-de200 | grep '/ephemerides/DE200$' | sed 's|/ephemerides/DE200$||')
echo "measures.directory: $data" >"$home/.casarc"
HOME="$home" build-tools/tools/ephemeris/fit_de200 src/data/ephemeris_series.cpp tools/ephemeris/FIT_REPORT.md
echo "wrote src/data/ephemeris_series.cpp and tools/ephemeris/FIT_REPORT.md"
