# Aztec Code create beside zint and zxing-cpp's writer (linked here only, as
# the outside references for the same work).
find_package(ZXing REQUIRED)
add_executable(zv_bench_aztec ${CMAKE_CURRENT_LIST_DIR}/aztec_create_bench.cpp)
target_link_libraries(zv_bench_aztec PRIVATE zorvanta_internal benchmark::benchmark ${ZV_BENCH_ZINT} ZXing::ZXing)
target_include_directories(zv_bench_aztec SYSTEM PRIVATE ${ZV_BENCH_ZINT_INCLUDE})
zv_project_warnings(zv_bench_aztec)
