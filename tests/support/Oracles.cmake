# Test binaries of the program (tests/app/*, named app_*) link the program's
# code as well. The test targets are created after this file is included,
# so the linking is deferred to the end of this directory.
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
