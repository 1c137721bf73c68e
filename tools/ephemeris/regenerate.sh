#!/bin/sh
# Regenerates the stored ephemeris data from the JPL ephemerides, read with casacore:
#   src/data/ephemeris_series.cpp and tools/ephemeris/FIT_REPORT.md     the built-in 1994 series (DE200)
#   tools/ephemeris/delta_t_by_year.csv                                  delta T of each year
#   editions/DE405.SXE and tools/ephemeris/EDITIONS_FIT_REPORT.md        the editions 1961..2058 (DE405)
# Run from anywhere; installs casacore, DE200, DE405 and the delta T source from Debian
# when missing.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
tools/ephemeris/install-deps.sh
/usr/bin/python3 tools/ephemeris/gen_delta_t.py
cmake -S . -B build-tools -DSTARCODEXARIUM_EPHEMERIS_TOOL=ON -DSTARCODEXARIUM_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-tools --target fit_ephemeris jpl_vectors -j "$(nproc 2>/dev/null || echo 2)"
# casacore finds its data through ~/.casarc; give it one of its own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data=$(dpkg -L casacore-data-jpl-de200 | grep '/ephemerides/DE200$' | sed 's|/ephemerides/DE200$||')
echo "measures.directory: $data" >"$home/.casarc"
HOME="$home" build-tools/tools/ephemeris/fit_ephemeris de200 src/data/ephemeris_series.cpp tools/ephemeris/FIT_REPORT.md
mkdir -p editions
HOME="$home" build-tools/tools/ephemeris/fit_ephemeris de405 tools/ephemeris/delta_t_by_year.csv \
  editions/DE405.SXE tools/ephemeris/EDITIONS_FIT_REPORT.md
echo "wrote src/data/ephemeris_series.cpp, editions/DE405.SXE and their fit reports"
