#!/bin/sh
# Sets up, builds and runs the main job.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja
# The library and the program only; the test command builds the tests.
cmake --build build -j "$(nproc)" --target zorvanta
# The main command: one barcode into a file (the build puts an empty
# configuration file zorvanta.conf beside the program).
./build/app/zorvanta --data="Hello, zorvanta" --output=build/barcode.eps
./build/app/zorvanta --data="Hello, zorvanta" --imageformat=PNG --dpi=300 \
    --output=build/barcode.png
echo "Wrote build/barcode.eps and build/barcode.png"
