#!/bin/sh
# Sets up, builds and runs every test. BUILD_DIR and CMAKE_EXTRA select a
# second configuration (CI uses them for the sanitizer build).
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_EXTRA:-}
cmake --build "$BUILD_DIR" -j "$(nproc)"
ctest --test-dir "$BUILD_DIR" -j "$(nproc)" --output-on-failure --timeout 600
