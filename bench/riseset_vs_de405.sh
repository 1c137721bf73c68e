#!/bin/sh
# A year of rises, transits, sets and twilights against an independent computation from
# JPL's own ephemeris (tools/ephemeris/altitude_reference: the vectors read with casacore,
# the textbook formulas, the same definitions of the events): every printed instant of the
# riseset CSV found again near itself, to the millisecond. Prints, per event, how many
# instants are the reference's instant rounded to the second, and the rest with both.
# Usage: bench/riseset_vs_de405.sh [YEAR [LAT LON]]   (2027 at 41.88 N 87.63 W unless given)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/ephemeris/install-deps.sh
cmake -S . -B build-tools -DSTARCODEXARIUM_EPHEMERIS_TOOL=ON -DSTARCODEXARIUM_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-tools --target altitude_reference starcodexarium -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
year=${1:-2027}
lat=${2:-41.88}
lon=${3:--87.63}
file=DE405
[ "$year" = 1994 ] && file=DE200
data=$(dpkg -L casacore-data-jpl-$(echo $file | tr DE de) | grep "/ephemerides/$file\$" | sed "s|/ephemerides/$file\$||")
echo "measures.directory: $data" >"$home/.casarc"
delta_t=$(build-tools/starcodexarium --editions | awk -v y="$year" '$1 == y { print $(NF-2) }')
for body in SUN MOON; do
  build-tools/starcodexarium --year "$year" riseset --object $body --lat "$lat" --lon "$lon" --zone 0 \
    --start "$year-01-01" --lines 366 --format csv >"$home/$body.csv"
done
build-tools/starcodexarium --year "$year" riseset --object SUN --twilight --lat "$lat" --lon "$lon" --zone 0 \
  --start "$year-01-01" --lines 366 --format csv >"$home/twilight.csv"
python3 - "$home" "$lat" "$lon" "$delta_t" >"$home/events.csv" <<'PY'
import csv, sys
home, lat, lon, dt = sys.argv[1:5]
print("event,body,latitude_deg,longitude_deg,time_ut,delta_t_s")
for body in ("sun", "moon"):
    for row in csv.DictReader(open(f"{home}/{body.upper()}.csv")):
        for column, value in row.items():
            for event in ("rise", "transit", "set"):
                if column.startswith(event + "_") and column.endswith("zone_time") and value:
                    print(f"{event},{body},{lat},{lon},{value[:19]},{dt}")
for row in csv.DictReader(open(f"{home}/twilight.csv")):
    for column, value in row.items():
        if column.endswith("zone_time") and value:
            depression = {"civil": 6, "nautical": 12, "astronomical": 18}[column.split("_")[0]]
            print(f"twilight{depression},sun,{lat},{lon},{value[:19]},{dt}")
PY
HOME="$home" build-tools/tools/ephemeris/altitude_reference $file <"$home/events.csv" >"$home/reference.csv"
python3 - "$home/reference.csv" <<'PY'
import collections, csv, datetime, sys
count = collections.defaultdict(collections.Counter)
others = []
for r in csv.DictReader(open(sys.argv[1])):
    reference = datetime.datetime.fromisoformat(r["reference_ut"])
    rounded = (reference + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
    c = count[r["body"] + " " + r["event"]]
    c["all"] += 1
    if rounded == datetime.datetime.fromisoformat(r["time_ut"]):
        c["same"] += 1
    else:
        others.append(f'  {r["body"]} {r["event"]} {r["time_ut"]}  reference {r["reference_ut"]}')
for key, c in sorted(count.items()):
    print(f"{key:18} {c['all']:5} instants, {c['same']:5} the reference rounded to the second")
print("\n".join(others))
PY
