# Outside oracles for the tests (never linked into the product): zxing-cpp
# decodes what the library draws, libzint gives independent module rows.
find_package(ZXing REQUIRED)
find_library(ZV_ZINT_LIBRARY NAMES zint REQUIRED)
find_path(ZV_ZINT_INCLUDE_DIR NAMES zint.h REQUIRED)
target_link_libraries(zv_test_support PUBLIC ZXing::ZXing ${ZV_ZINT_LIBRARY})
target_include_directories(zv_test_support SYSTEM PUBLIC ${ZV_ZINT_INCLUDE_DIR})
target_compile_definitions(zv_test_support PUBLIC ZX_USE_UTF8)
