# Warnings are errors for the project's own code.
function(zv_project_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2 -Wformat-security
        -Wnull-dereference -Wdouble-promotion -Wimplicit-fallthrough)
endfunction()
