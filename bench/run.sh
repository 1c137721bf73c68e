#!/bin/sh
# Builds and runs the benchmarks beside libnova and ERFA (installed from Debian when
# missing). Usage: bench/run.sh [google-benchmark options]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install-deps.sh libbenchmark-dev libnova-dev liberfa-dev g++ cmake
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTARCODEXARIUM_BENCH=ON -DSTARCODEXARIUM_TESTS=OFF >/dev/null
cmake --build build-bench --target sx_bench starcodexarium -j "$(nproc 2>/dev/null || echo 2)"
build-bench/bench/sx_bench "$@"
