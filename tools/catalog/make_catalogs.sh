#!/bin/sh
# Regenerates the shipped catalogue files catalogs/STAR1.CAT, RADIO1.CAT and MESSIER.CAT
# from the public catalogues in data/, with the same catalogue maker
# users have (sxcatalog). Usage, from anywhere:  tools/catalog/make_catalogs.sh [DATA]
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
data=${1:-$top/data}
cd "$top"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target sxcatalog -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/catalog/gen_shipped_catalogs.py "$data" "$work"
mkdir -p catalogs
build/sxcatalog make "$work/STAR1.csv" catalogs/STAR1.CAT --id "Bright Star Catalogue 5th ed. with FK5 places, J2000.0"
build/sxcatalog make "$work/RADIO1.csv" catalogs/RADIO1.CAT --id "ICRF2 extragalactic radio sources, J2000.0 (ICRS)"
build/sxcatalog make "$work/MESSIER.csv" catalogs/MESSIER.CAT --id "Messier objects from OpenNGC (CC-BY-SA-4.0), J2000.0"
