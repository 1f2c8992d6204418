# Install layout (GNUInstallDirs), the pkg-config file and the CMake package
# of libzorvanta9, the data directory the library finds its template in, and
# the test that builds the example against an installed tree.
#
#   <libdir>/libzorvanta9.so.*            the library with its soname
#   <libdir>/pkgconfig/zorvanta9.pc       pkg-config
#   <libdir>/cmake/zorvanta9/             find_package(zorvanta9): zorvanta::zorvanta9
#   <includedir>/zorvanta.h
#   <datadir>/zorvanta9/template.pdf      the default PDF template
#   <docdir>/example.c
#   bin/zorvanta with zorvanta.conf and its template beside it (app/)

set(ZV_DATA_SUBDIR zorvanta9)
set(ZV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/${ZV_DATA_SUBDIR})

# The library finds its data directory from the folder it was loaded from,
# through the path between the two install directories, compiled in.
file(RELATIVE_PATH ZV_DATADIR_FROM_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${ZV_DATA_SUBDIR})
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/lib/core/datadir.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS "ZV_DATADIR_FROM_LIBDIR=\"${ZV_DATADIR_FROM_LIBDIR}\"")

# The build tree has the same layout below the build folder, so that the
# library built here finds the build's copy of the template.
file(RELATIVE_PATH _zv_lib_rel ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
if(_zv_lib_rel MATCHES "^\\.\\.")
    set(_zv_lib_rel lib)
endif()
set(ZV_BUILD_LIBDIR ${CMAKE_BINARY_DIR}/${_zv_lib_rel})
cmake_path(ABSOLUTE_PATH ZV_DATADIR_FROM_LIBDIR BASE_DIRECTORY ${ZV_BUILD_LIBDIR} NORMALIZE
           OUTPUT_VARIABLE ZV_BUILD_DATADIR)
set_target_properties(zorvanta9 PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${ZV_BUILD_LIBDIR}
    EXPORT_NAME zorvanta9)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${ZV_BUILD_DATADIR} NORMALIZE _zv_data_in_build)
if(_zv_data_in_build)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/lib/render/template.pdf ${ZV_BUILD_DATADIR}/template.pdf COPYONLY)
else()
    message(STATUS "The data directory lies outside the install prefix: the library in the build tree "
                   "has no default PDF template")
endif()

install(TARGETS zorvanta9 EXPORT zorvanta9Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/zorvanta.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES lib/render/template.pdf DESTINATION ${ZV_INSTALL_DATADIR})
install(FILES examples/example.c DESTINATION ${CMAKE_INSTALL_DOCDIR})

# CMake package, relocatable with the tree it is installed in.
include(CMakePackageConfigHelpers)
set(ZV_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zorvanta9)
install(EXPORT zorvanta9Targets NAMESPACE zorvanta:: FILE zorvanta9Targets.cmake
    DESTINATION ${ZV_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zorvanta9ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES cmake/zorvanta9Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/zorvanta9ConfigVersion.cmake
    DESTINATION ${ZV_CMAKE_PACKAGE_DIR})

# pkg-config: written when installing, for the prefix installed to
# (--prefix), without DESTDIR, which only stages the tree.
foreach(_zv_dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE ${CMAKE_INSTALL_${_zv_dir}})
        set(ZV_PC_${_zv_dir} ${CMAKE_INSTALL_${_zv_dir}})
    else()
        set(ZV_PC_${_zv_dir} "\${prefix}/${CMAKE_INSTALL_${_zv_dir}}")
    endif()
endforeach()
install(CODE "
    set(ZV_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(ZV_PC_LIBDIR [[${ZV_PC_LIBDIR}]])
    set(ZV_PC_INCLUDEDIR [[${ZV_PC_INCLUDEDIR}]])
    set(ZV_PC_VERSION ${PROJECT_VERSION})
    configure_file([[${CMAKE_CURRENT_SOURCE_DIR}/cmake/zorvanta9.pc.in]]
                   [[${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/zorvanta9.pc]] @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/zorvanta9.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(ZV_BUILD_TESTS)
    # Installs into a fresh prefix, builds the installed example once through
    # pkg-config and once through the CMake package, and runs each from a
    # working directory that holds a decoy template.pdf.
    set(_zv_consumer_flags "")
    if(ZV_SANITIZE)
        set(_zv_consumer_flags "-fsanitize=address,undefined")
    elseif(ZV_TSAN)
        set(_zv_consumer_flags "-fsanitize=thread")
    endif()
    add_test(NAME install:FindTheLibrary
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_COMMAND}
            ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/tests/install
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/install ${CMAKE_INSTALL_LIBDIR} ${CMAKE_INSTALL_DOCDIR}
            ${ZV_INSTALL_DATADIR} ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} "${_zv_consumer_flags}")
    set_tests_properties(install:FindTheLibrary PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 300)
endif()

# The C program of README.md, built from the text as it stands there,
# so that the documentation cannot drift from the header.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/README.md _zv_doc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
string(REGEX MATCH "```c\n([^`]*)```" _zv_doc_block "${_zv_doc}")
if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "README.md holds no C program")
endif()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/doc/library_snippet.c CONTENT "${CMAKE_MATCH_1}" @ONLY)
add_executable(zv_doc_snippet ${CMAKE_CURRENT_BINARY_DIR}/doc/library_snippet.c)
target_link_libraries(zv_doc_snippet PRIVATE zorvanta9)
target_compile_options(zv_doc_snippet PRIVATE -Wall -Wextra -Wpedantic -Werror)
set_target_properties(zv_doc_snippet PROPERTIES
    OUTPUT_NAME library_snippet RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/doc)
if(ZV_SANITIZE OR ZV_TSAN)
    set_target_properties(zv_doc_snippet PROPERTIES LINKER_LANGUAGE CXX)
endif()
