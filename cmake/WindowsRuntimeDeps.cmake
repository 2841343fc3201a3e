# SPDX-License-Identifier: MIT
# Run by `cmake --install` of a Windows build (see WindowsDeploy.cmake):
# copies the DLLs that the program and its plug-ins load, found through
# their import tables, beside the program. (file(GET_RUNTIME_DEPENDENCIES)
# lower-cases the names, which then miss Qt6Core.dll on this file system.)

# No cmake_policy() here: install scripts run without a policy scope of
# their own, and setting one would leak into cmake_install.cmake (CMP0011).

# Every DLL of the search folders, by its lower-cased name.
foreach(dir IN LISTS TG_DEPLOY_DIRECTORIES)
    file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED found_${key})
            set(found_${key} "${dll}")
        endif()
    endforeach()
endforeach()

set(queue ${TG_DEPLOY_EXECUTABLE} ${TG_DEPLOY_MODULES})
set(resolved)
while(queue)
    list(POP_FRONT queue file)
    execute_process(COMMAND ${TG_DEPLOY_OBJDUMP} -p "${file}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${TG_DEPLOY_OBJDUMP} cannot read ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(DEFINED found_${key})
            set(dll "${found_${key}}")
            list(FIND resolved "${dll}" seen)
            if(seen EQUAL -1)
                list(APPEND resolved "${dll}")
                list(APPEND queue "${dll}")
            endif()
            continue()
        endif()
        # What is not found must be Windows' own: mingw-w64 has an import
        # library for each of those (the API sets are names the loader maps).
        string(REGEX REPLACE "\\.dll$" "" base "${key}")
        if(NOT key MATCHES "^(api|ext)-ms-" AND NOT EXISTS "${TG_DEPLOY_SYSTEM_LIBS}/lib${base}.a")
            message(FATAL_ERROR "${name}, which ${file} loads, is neither found nor part of Windows")
        endif()
    endforeach()
endwhile()
file(INSTALL ${resolved} DESTINATION "${CMAKE_INSTALL_PREFIX}")
