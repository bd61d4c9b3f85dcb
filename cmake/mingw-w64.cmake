# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix-threads compiler, which
# std::thread and std::mutex need). Programs are linked statically, so they run under Wine or on
# Windows without the compiler's DLLs, and CTest runs them through Wine.
#   cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The window also needs Qt built for MinGW (tools/build-qt-mingw.sh prints its folder) and the
# host's Qt tools:
#   -DTERMINAL_QT_PREFIX=<that folder> -DQT_HOST_PATH=/usr
# and libvterm built for MinGW (tools/build-vterm-mingw.sh prints its folder):
#   -DTERMINAL_VTERM_PREFIX=<that folder>
#   -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TERMINAL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TERMINAL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERMINAL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TERMINAL_MINGW_TRIPLE}-windres)

# Qt and libvterm for MinGW live outside the compiler's own root; packages are searched in all.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TERMINAL_QT_PREFIX TERMINAL_VTERM_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${TERMINAL_MINGW_TRIPLE} ${TERMINAL_QT_PREFIX} ${TERMINAL_VTERM_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(TERMINAL_WINE wine)
if(TERMINAL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TERMINAL_WINE})
endif()
