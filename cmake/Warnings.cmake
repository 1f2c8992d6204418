# The project's warnings, for its own code. ZV_WERROR (on by default: the
# developer build and CI) makes them errors; a packager whose compiler warns
# about more can turn it off without patching the build.
option(ZV_WERROR "Treat the project's warnings as errors" ON)

function(zv_project_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic
        -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2 -Wformat-security
        -Wnull-dereference -Wdouble-promotion -Wimplicit-fallthrough)
    if(ZV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
