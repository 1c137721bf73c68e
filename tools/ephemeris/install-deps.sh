#!/bin/sh
# Installs what the ephemeris fit needs: the casacore library (its MeasJPL class reads
# the JPL ephemeris) and the JPL DE200 ephemeris as Debian packages it. Needed only to
# regenerate src/data/ephemeris_series.cpp, never to build the program.
set -eu
exec "$(dirname "$0")/../install-deps.sh" casacore-dev casacore-data-jpl-de200 g++ cmake
