# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model), every
# program linked statically, so that it runs on a bare Windows without further DLLs:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries and headers of the target only, from Debian's mingw-w64 packages; programs of
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib's static archive rather than the import library of zlib1.dll, and the C++, GCC and
# winpthread runtimes linked in.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and test discovery run the programs under Wine, in a Wine prefix of the build.
find_program(DUOMIRA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(DUOMIRA_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(DUOMIRA_WINE AND DUOMIRA_WINESERVER)
  # Wine turns the arguments into the UTF-16 command line by the locale, so it must be UTF-8.
  set(DUOMIRA_WINE_ENVIRONMENT LC_ALL=C.UTF-8 WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${DUOMIRA_WINE_ENVIRONMENT} ${DUOMIRA_WINE})
endif()
