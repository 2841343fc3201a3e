# SPDX-License-Identifier: MIT
# Run by `cmake --install` of a Windows build (see WindowsDeploy.cmake):
# copies the DLLs that the program and its plug-ins load, found through
# their import tables, beside the program.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${TG_DEPLOY_OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${TG_DEPLOY_EXECUTABLE}
    MODULES ${TG_DEPLOY_MODULES}
    DIRECTORIES ${TG_DEPLOY_DIRECTORIES}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    # The API sets are names the loader maps, never files.
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-")
# What is not found must be Windows' own: mingw-w64 has an import library
# for each of those. Anything else would be missing on the player's machine.
foreach(dll IN LISTS unresolved)
    string(TOLOWER "${dll}" name)
    string(REGEX REPLACE "\\.dll$" "" name "${name}")
    if(NOT EXISTS "${TG_DEPLOY_SYSTEM_LIBS}/lib${name}.a")
        message(FATAL_ERROR "${dll}, which the program loads, is neither found nor part of Windows")
    endif()
endforeach()
file(INSTALL ${resolved} DESTINATION "${CMAKE_INSTALL_PREFIX}")
