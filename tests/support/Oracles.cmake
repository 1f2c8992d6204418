# Outside decoders and encoders that judge the tests' output. Linked into
# test binaries only, never into the product.
find_package(ZXing REQUIRED)

# The test targets are made after this file is read: link them at the end
# of the directory.
function(zv_link_drawlib_oracles)
    if(TARGET platform_drawlib_decode_test)
        target_link_libraries(platform_drawlib_decode_test PRIVATE ZXing::ZXing)
        target_compile_definitions(platform_drawlib_decode_test PRIVATE ZX_USE_UTF8)
    endif()
endfunction()
cmake_language(DEFER CALL zv_link_drawlib_oracles)
