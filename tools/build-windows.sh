#!/usr/bin/env bash
# Cross-builds duomira-cli and the tests of the core and of duomira-cli for 64-bit Windows
# with mingw-w64 into build-windows/ (or the folder given first), each program linked
# statically, with the release duomira-cli-VERSION-win64.zip beside them. Further
# arguments go to cmake.
#   tools/build-windows.sh [FOLDER [CMAKE_ARGUMENT...]]
set -euo pipefail
cd "$(dirname "$0")/.."
# googletest: its sources, built for Windows; libz-mingw-w64-dev: zlib for Windows;
# wine64: runs the tests.
tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64
folder=${1:-build-windows}
shift $(($# > 0 ? 1 : 0))
# Optimised as the Linux build (-O2), without debug information: the tests run the
# program as it ships, and the build stays quick.
cmake -S . -B "$folder" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DDUOMIRA_BUILD_GUI=OFF -DDUOMIRA_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$folder"
