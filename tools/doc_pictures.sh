#!/bin/sh
# Makes the README's pictures of the maps and charts (doc/pages/*.png) from the program
# itself, with rsvg-convert (Debian librsvg2-bin).
#   usage: tools/doc_pictures.sh BUILD_DIR      (the folder of the built starcodexarium)
set -eu
build=$(cd "$1" && pwd)
pages=$(cd "$(dirname "$0")/../doc/pages" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
./starcodexarium phenomena --start 2027-08-01 --days 2 --only eclipses --format svg --output "$work/map.svg" --lat 37.39 --lon -5.98
./starcodexarium tonight --start 2027-03-20 --lat "41 52.8 N" --lon "87 37.8 W" --zone America/Chicago --format svg --output "$work/night.svg"
./starcodexarium --year 2027 yearcharts --lat 41.88 --lon -87.63 --zone America/Chicago --chart visibility --format svg \
    --output "$work/planets.svg" 2>/dev/null
rsvg-convert -w 700 -b white "$work/map.svg" -o "$pages/eclipse-map-2027-08-02.png"
rsvg-convert -w 700 -b white "$work/night.svg" -o "$pages/tonight-chicago-2027-03-20.png"
rsvg-convert -w 700 -b white "$work/planets.svg" -o "$pages/planets-2027-chicago.png"
