#!/bin/sh
# Builds the libFuzzer targets with Clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each over its seed corpus and then for
# FUZZ_SECONDS (default 60) of new inputs, all targets side by side. A crash,
# a sanitizer report, a leak or a timeout fails.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZV_SANITIZE=ON -DZV_FUZZ=ON -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"

out="$BUILD_DIR/fuzz-runs"
rm -rf "$out"
mkdir -p "$out"
pids=""
for exe in "$BUILD_DIR"/tests/fuzz/fuzz_*; do
    name=$(basename "$exe")
    # New inputs go to a scratch corpus; the committed seeds stay as they are.
    mkdir -p "$out/$name.corpus"
    (
        cd "$out"
        "../../$exe" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2560 \
            -artifact_prefix="$name-" "$name.corpus" "../../tests/fuzz/corpus/$name" \
            >"$name.log" 2>&1
    ) &
    pids="$pids $!:$name"
done
failed=0
for p in $pids; do
    if ! wait "${p%%:*}"; then
        echo "fuzz target ${p#*:} failed; its log:" >&2
        tail -n 60 "$out/${p#*:}.log" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "All fuzz targets ran ${SECONDS_EACH}s without a finding."
exit "$failed"
