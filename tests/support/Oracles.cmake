# Outside encoders and decoders used as test oracles: test binaries only.
find_package(ZXing REQUIRED)
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)

# QR Code tests: zxing-cpp decodes, zint gives exact modules. Linked once the
# test targets exist (they are made after this file is read).
function(zv_qr_link_oracles)
    foreach(t IN ITEMS lib_twod_qrcode_test lib_twod_drawqrcode_test)
        if(TARGET ${t})
            target_link_libraries(${t} PRIVATE ZXing::ZXing ${ZINT_LIBRARY})
            target_include_directories(${t} SYSTEM PRIVATE ${ZINT_INCLUDE_DIR})
            target_compile_definitions(${t} PRIVATE ZX_USE_UTF8)
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL zv_qr_link_oracles)
