# Outside encoders, decoders and libraries that test binaries check the
# product against. They are linked into test binaries only, never into the
# product.

# The test targets are created after this file is read: link them at the
# end of the directory. Deferred calls read their arguments when they run,
# so each target is named.
function(zv_link_oracle test oracle)
    if(TARGET ${test} AND TARGET ${oracle})
        target_link_libraries(${test} PRIVATE ${oracle})
    endif()
endfunction()

# zxing-cpp decodes what the library draws; libzint gives independent module
# rows. Every test binary has both through the support library.
find_package(ZXing REQUIRED)
find_library(ZV_ZINT_LIBRARY NAMES zint REQUIRED)
find_path(ZV_ZINT_INCLUDE_DIR NAMES zint.h REQUIRED)
if(NOT TARGET zv_oracle_zint)
    add_library(zv_oracle_zint INTERFACE)
    target_link_libraries(zv_oracle_zint INTERFACE ${ZV_ZINT_LIBRARY})
    target_include_directories(zv_oracle_zint SYSTEM INTERFACE ${ZV_ZINT_INCLUDE_DIR})
    target_compile_definitions(zv_oracle_zint INTERFACE ZV_HAVE_ZINT=1)
endif()
target_link_libraries(zv_test_support PUBLIC ZXing::ZXing zv_oracle_zint)
target_compile_definitions(zv_test_support PUBLIC ZX_USE_UTF8)

# zlib: the tests of the compression plug-in inflate its streams with it.
find_package(ZLIB)
if(ZLIB_FOUND AND NOT TARGET zv_oracle_zlib)
    add_library(zv_oracle_zlib INTERFACE)
    target_link_libraries(zv_oracle_zlib INTERFACE ZLIB::ZLIB)
    target_compile_definitions(zv_oracle_zlib INTERFACE ZV_HAVE_ZLIB_ORACLE=1)
endif()
cmake_language(DEFER CALL zv_link_oracle lib_core_dataapi_test zv_oracle_zlib)
cmake_language(DEFER CALL zv_link_oracle platform_zplugin_zlibplugin_test zv_oracle_zlib)
cmake_language(DEFER CALL zv_link_oracle platform_drawlib_deflate_test zv_oracle_zlib)

# Test binaries of the program (tests/app/*, named app_*) link the program's
# code as well.
function(zv_link_app_tests)
    if(NOT TARGET zorvanta_app)
        return()
    endif()
    get_property(_targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t IN LISTS _targets)
        if(_t MATCHES "^app_")
            target_link_libraries(${_t} PRIVATE zorvanta_app)
            target_compile_definitions(${_t} PRIVATE
                ZV_APP_BINARY="$<TARGET_FILE:zorvanta>"
                ZV_APP_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/app/golden")
            add_dependencies(${_t} zorvanta)
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL zv_link_app_tests)
