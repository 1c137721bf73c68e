#!/bin/sh
# Installs what the ephemeris fit needs: the casacore library (its MeasJPL class reads
# the JPL ephemerides), JPL DE200 and DE405 as Debian packages them, and the delta T
# tables of python3-skyfield (read with python3-numpy). Needed only to regenerate the
# stored series and the editions file, never to build the program.
set -eu
exec "$(dirname "$0")/../install-deps.sh" casacore-dev casacore-data-jpl-de200 casacore-data-jpl-de405 \
  python3-skyfield python3-numpy g++ cmake
