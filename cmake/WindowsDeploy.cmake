# SPDX-License-Identifier: MIT
# `cmake --install` of a Windows build makes a folder that runs as it is:
# the program, the DLLs it loads (Qt's and the compiler's), the plug-ins Qt
# loads for it and Qt's own catalogues. Windows' own DLLs stay out.
# Included by the top-level CMakeLists.txt for WIN32 builds only.

# Qt's plug-ins this program loads: the Windows platform, the native style
# and the readers of the player's own photos that QtGui lacks (PNG and BMP are
# built in).
set(tg_qt_plugins
    Qt6::QWindowsIntegrationPlugin
    Qt6::QWindowsVistaStylePlugin
    Qt6::QJpegPlugin Qt6::QGifPlugin Qt6::QTiffPlugin Qt6::QWebpPlugin)
foreach(plugin IN LISTS tg_qt_plugins)
    if(NOT TARGET ${plugin})
        message(FATAL_ERROR "The Qt for Windows lacks the plug-in ${plugin} (qtbase and qtimageformats are needed)")
    endif()
    get_target_property(tg_type ${plugin} QT_PLUGIN_TYPE)
    install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${tg_type})
    list(APPEND tg_plugin_files $<TARGET_FILE:${plugin}>)
endforeach()

# The catalogues are the same files on every system: the build machine's.
set(TG_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH "Qt's own catalogues (qtbase_<language>.qm)")
foreach(language en de fr nl)
    set(tg_qm ${TG_QT_TRANSLATIONS_DIR}/qtbase_${language}.qm)
    if(NOT EXISTS ${tg_qm})
        message(FATAL_ERROR "${tg_qm} is missing (install qt6-translations-l10n)")
    endif()
    install(FILES ${tg_qm} DESTINATION translations)
endforeach()
# No qt.conf file: the program carries its own (resources/windows/qt.conf),
# which makes the program's folder Qt's prefix, so that the catalogues are
# found in translations/ and the plug-ins in the program's folder only.

# Where the DLLs are looked up: Qt's bin folder and the compiler's run-time.
get_target_property(tg_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(tg_qt_bin ${tg_qtcore_dll} DIRECTORY)
set(tg_dll_dirs ${tg_qt_bin})
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE tg_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${tg_dll}" OR NOT EXISTS "${tg_dll}")
        message(FATAL_ERROR "The compiler does not name ${dll}")
    endif()
    get_filename_component(tg_dir ${tg_dll} DIRECTORY)
    list(APPEND tg_dll_dirs ${tg_dir})
endforeach()
list(REMOVE_DUPLICATES tg_dll_dirs)
set(TG_WINDOWS_DLL_DIRS ${tg_dll_dirs} CACHE INTERNAL "Folders of the DLLs a Windows build loads")
find_program(TG_MINGW_OBJDUMP NAMES ${TG_MINGW_TRIPLET}-objdump REQUIRED)
install(CODE "
    set(TG_DEPLOY_EXECUTABLE \"$<TARGET_FILE:TwinGlimpse>\")
    set(TG_DEPLOY_MODULES \"${tg_plugin_files}\")
    set(TG_DEPLOY_DIRECTORIES \"${tg_dll_dirs}\")
    set(TG_DEPLOY_SYSTEM_LIBS \"/usr/${TG_MINGW_TRIPLET}/lib\")
    set(TG_DEPLOY_OBJDUMP \"${TG_MINGW_OBJDUMP}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WindowsRuntimeDeps.cmake)
