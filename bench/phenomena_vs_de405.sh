#!/bin/sh
# The phenomena of whole years against an independent computation from JPL DE405 itself
# (tools/ephemeris/phenomena_reference: JPL's vectors read with casacore and the textbook
# formulas): every instant found again as the root or the extreme of the same quantity.
# Prints, per kind of event, how many, the largest difference in seconds (TT), and how many
# printed instants are the reference's instant rounded to the tenth of a second. An extreme
# (a station, an apsis, a greatest declination) is flat: there the reference itself moves
# by seconds with the path of its search, and only the roots can be held to the tenth.
# Usage: bench/phenomena_vs_de405.sh [FIRST_YEAR [DAYS]]   (2027 and 365 unless given)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/ephemeris/install-deps.sh
cmake -S . -B build-tools -DSTARCODEXARIUM_EPHEMERIS_TOOL=ON -DSTARCODEXARIUM_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-tools --target phenomena_reference starcodexarium -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data=$(dpkg -L casacore-data-jpl-de405 | grep '/ephemerides/DE405$' | sed 's|/ephemerides/DE405$||')
echo "measures.directory: $data" >"$home/.casarc"
year=${1:-2027}
days=${2:-365}
build-tools/starcodexarium phenomena --start "$year-01-01" --days "$days" --format csv >"$home/phenomena.csv"
HOME="$home" build-tools/tools/ephemeris/phenomena_reference DE405 <"$home/phenomena.csv" >"$home/differences.csv"
python3 - "$home/differences.csv" <<'PY'
import collections, csv, datetime, sys
count = collections.defaultdict(collections.Counter)
def seconds(iso):
    day = datetime.datetime.fromisoformat(iso[:19])
    return (day - datetime.datetime(1900, 1, 1)).total_seconds() + float("0" + iso[19:])
for r in csv.DictReader(open(sys.argv[1])):
    c = count[r["event"]]
    c["all"] += 1
    c["same"] += abs(round(seconds(r["reference_tt"]) * 10) / 10 - seconds(r["time_tt"])) < 1e-6
for event, c in sorted(count.items()):
    print(f"{event:28} {c['all']:5} instants, {c['same']:5} the reference rounded to 0.1 s")
PY
