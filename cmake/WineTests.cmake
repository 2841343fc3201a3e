# SPDX-License-Identifier: MIT
# The tests of a Windows build run here under Wine (tests/windows/wine-run.sh):
# each with an X display and a copy of one prefix that the fixture test
# wine_prefix makes once per build folder. Tests add the fixture through
# tg_wine_test().
find_program(TG_WINE wine REQUIRED)
set(TG_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-prefix)
get_target_property(tg_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(tg_qt_bin ${tg_qtcore_dll} DIRECTORY)
get_filename_component(tg_qt_plugins ${tg_qt_bin}/../plugins ABSOLUTE)
set(tg_dll_dirs ${tg_qt_bin})
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE tg_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(tg_dir "${tg_dll}" DIRECTORY)
    list(APPEND tg_dll_dirs ${tg_dir})
endforeach()
list(REMOVE_DUPLICATES tg_dll_dirs)
list(JOIN tg_dll_dirs ":" tg_dll_dirs_arg)
set(CMAKE_CROSSCOMPILING_EMULATOR
    bash ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh ${TG_WINE_TEMPLATE} ${tg_dll_dirs_arg} ${tg_qt_plugins})

# tg_wine_test(<test>...): the tests run under Wine with the shared prefix.
function(tg_wine_test)
    set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
    set_property(TEST ${ARGN} APPEND PROPERTY LABELS windows)
endfunction()
