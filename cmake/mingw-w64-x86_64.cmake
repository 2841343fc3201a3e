# SPDX-License-Identifier: MIT
# Cross-compiles for 64-bit Windows with Debian's mingw-w64, posix thread
# model: the win32 model has no std::thread.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH=<Qt for Windows> ...
#
# Qt's moc, rcc, uic and the Linguist tools come from the machine's own Qt,
# which must be the same version as the Qt for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TG_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TG_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TG_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TG_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${TG_MINGW_TRIPLET}-objdump CACHE FILEPATH "")

# Libraries and packages of the target only; programs of the build machine.
# The prefixes given (Qt, libjpeg) count as target roots too.
set(CMAKE_FIND_ROOT_PATH /usr/${TG_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Prefix of the build machine's Qt tools")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake packages of the build machine's Qt")
endif()
