# One static library per layer. A layer compiles with the headers of the
# folders it SEES (its own and those below it) and links the layers below it;
# ZV_CHECK_LAYERS links each layer alone into a throw-away shared object with
# --no-undefined, so a call into a layer above fails the build.
option(ZV_CHECK_LAYERS "Check that no layer calls into a layer above it" ON)

function(zv_layer_common target)
    zv_project_warnings(${target})
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # The sanitizer runtimes resolve their symbols only in the final program.
    if(ZV_CHECK_LAYERS AND NOT ZV_SANITIZE AND NOT ZV_TSAN AND NOT ZV_FUZZ)
        add_library(${target}_linkcheck SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
        target_link_libraries(${target}_linkcheck PRIVATE
            -Wl,--whole-archive ${target} -Wl,--no-whole-archive -Wl,--no-undefined)
    endif()
endfunction()

# zv_platform_layer(target folder [links...]): platform/<folder>; it sees
# the platform folders and the common headers, nothing of lib/.
function(zv_platform_layer target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/${folder}/*.cpp)
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/platform)
    target_link_libraries(${target} PUBLIC zv_common ${ARGN})
    zv_layer_common(${target})
endfunction()

# zv_layer(target SEES folder... LINKS target...): the lib/ folders SEES
# names are visible as "folder/header.h"; the last one is the layer's own.
function(zv_layer target)
    cmake_parse_arguments(L "" "" "SEES;LINKS" ${ARGN})
    list(GET L_SEES -1 own)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lib/${own}/*.cpp)
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    set(view ${CMAKE_BINARY_DIR}/layers/${target})
    file(MAKE_DIRECTORY ${view})
    foreach(folder IN LISTS L_SEES)
        if(NOT EXISTS ${view}/${folder})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/lib/${folder} ${view}/${folder} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PRIVATE ${view})
    target_link_libraries(${target} PUBLIC ${L_LINKS})
    zv_layer_common(${target})
endfunction()
