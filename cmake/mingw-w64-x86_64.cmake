# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads flavour, for
# the whole C++ library). Every executable is linked statically, so it runs on its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HIZUKE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HIZUKE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HIZUKE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HIZUKE_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HIZUKE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run the .exe files under Wine, through a wrapper that sets up its environment.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-run)
