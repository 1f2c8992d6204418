#!/bin/sh
# Builds the benchmarks in Release (a build directory of their own, so that
# the development build keeps its type) and runs the comparison with zint:
# every pair's rate ratio is printed after the table. Arguments go to the
# benchmark, e.g. --benchmark_filter=QR or --benchmark_repetitions=5.
# BUILD_DIR selects another build directory.
set -eu
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target zv_bench
"$BUILD_DIR/bench/zv_bench" "$@"
