#!/bin/sh
# Sets up, builds and runs the main job.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
./build/examples/zv_example
