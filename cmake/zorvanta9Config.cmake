# find_package(zorvanta9): the imported target zorvanta::zorvanta9, the
# shared library with its header.
include(${CMAKE_CURRENT_LIST_DIR}/zorvanta9Targets.cmake)
