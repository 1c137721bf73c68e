#!/bin/sh
# Installs what the ephemeris fit needs: the casacore library (its MeasJPL class reads
# the JPL ephemeris) and the JPL DE200 ephemeris as Debian packages it. Needed only to
# regenerate src/data/ephemeris_series.cpp, never to build the program.
set -eu
packages="casacore-dev casacore-data-jpl-de200 g++ cmake"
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
