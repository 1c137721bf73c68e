#!/bin/sh
# A year of daily rise, set and twilight of the Sun at one place (Chicago, 2027), as CSV,
# from the command line: starcodexarium beside PyEphem run the same way (a process that
# writes the table), timed side by side in one run with hyperfine.
# Usage: bench/riseset_vs_pyephem.sh [hyperfine options]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install-deps.sh python3-ephem hyperfine g++ cmake
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTARCODEXARIUM_TESTS=OFF >/dev/null
cmake --build build-bench --target starcodexarium -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
place="--lat 41.88 --lon -87.63 --zone -6 --start 2027-01-01 --lines 365 --format csv"
ours="build-bench/starcodexarium --year 2027 riseset --object SUN $place >$work/riseset.csv && \
build-bench/starcodexarium --year 2027 riseset --object SUN $place --twilight >$work/twilight.csv"
peer="/usr/bin/python3 bench/pyephem_sun_year.py 2027 41.88 -87.63 -6 >$work/pyephem.csv"
hyperfine --warmup 2 --export-markdown "$work/result.md" "$@" -n starcodexarium "$ours" -n PyEphem "$peer"
cat "$work/result.md"
echo
echo "Rows: starcodexarium $(($(wc -l <"$work/riseset.csv") - 1)) rise/set and $(($(wc -l <"$work/twilight.csv") - 1)) twilight; PyEphem $(($(wc -l <"$work/pyephem.csv") - 1))"
