#!/bin/sh
# Sets up, builds and runs the main job.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
# The main command: one barcode into a file. The configuration file must
# exist; /dev/null is an empty one.
./build/app/zorvanta --inifile=/dev/null --data="Hello, zorvanta" --output=build/barcode.eps
./build/app/zorvanta --inifile=/dev/null --data="Hello, zorvanta" --imageformat=PNG --dpi=300 \
    --output=build/barcode.png
echo "Wrote build/barcode.eps and build/barcode.png"
