#!/bin/sh
# Builds and runs the benchmarks beside libnova and ERFA (installed from Debian when
# missing). Usage: bench/run.sh [google-benchmark options]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
missing=""
for p in libbenchmark-dev libnova-dev liberfa-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTARCODEXARIUM_BENCH=ON -DSTARCODEXARIUM_TESTS=OFF >/dev/null
cmake --build build-bench --target sx_bench starcodexarium -j "$(nproc 2>/dev/null || echo 2)"
build-bench/bench/sx_bench "$@"
