# Outside libraries that some test binaries check the product against; the
# product itself never links them.

# zlib: the tests of the compression plug-in inflate its streams with it.
find_package(ZLIB)
if(ZLIB_FOUND)
    function(zv_link_zlib_oracle)
        foreach(t lib_core_dataapi_test platform_zplugin_zlibplugin_test)
            if(TARGET ${t})
                target_link_libraries(${t} PRIVATE ZLIB::ZLIB)
                target_compile_definitions(${t} PRIVATE ZV_HAVE_ZLIB_ORACLE=1)
            endif()
        endforeach()
    endfunction()
    # The test targets are defined after this file is read.
    cmake_language(DEFER CALL zv_link_zlib_oracle)
endif()
