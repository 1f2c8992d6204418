# The project's warnings, for its own code. ZV_WERROR (on by default: the
# developer build and CI) makes them errors; a packager whose compiler warns
# about more can turn it off without patching the build.
option(ZV_WERROR "Treat the project's warnings as errors" ON)

function(zv_project_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic
        -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2 -Wformat-security
        -Wnull-dereference -Wdouble-promotion -Wimplicit-fallthrough)
    # GCC 12 at -O2/-O3 reports overlapping memcpy inside libstdc++'s own
    # string concatenation (GCC bug 105329), in any code that writes
    # "a" + s + "b"; the diagnostic says nothing about our code there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(ZV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
