#!/bin/sh
# Builds the library and the multi-threaded tests with ThreadSanitizer and
# runs them: records on eight threads, every output, PDF documents, the
# PDF417 generator caches filled from several threads at once.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-tsan}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZV_TSAN=ON -DZV_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target lib_render_threads_test lib_render_pdf_test lib_twod_pdf417_test
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(pwd)/tests/tsan.supp" \
    ctest --test-dir "$BUILD_DIR" -j "$(nproc)" --output-on-failure -R "^lib_render_threads_test:|ManyThreadsKeepTheirOwn|CachesAreSafeAcrossThreads"
