#!/usr/bin/env bash
# Installs what the build needs, then configures and builds into build/, or into the folder
# given first, passing any further arguments to cmake.
#   tools/build.sh [FOLDER [CMAKE_ARGUMENT...]]
set -euo pipefail
cd "$(dirname "$0")/.."
# Besides compilers and libraries: rsvg-convert renders the icon, dpkg-dev and file let cpack
# make the Debian package, desktop-file-utils and man-db check the menu entry and manual pages,
# shared-mime-info, xdg-utils and GIO (libglib2.0-bin) the file types the package installs.
tools/ensure-packages.sh g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev srecord zlib1g-dev \
  nettle-dev qt6-base-dev qt6-translations-l10n fonts-wqy-zenhei librsvg2-bin dpkg-dev file desktop-file-utils man-db \
  shared-mime-info xdg-utils libglib2.0-bin
folder=${1:-build}
shift $(($# > 0 ? 1 : 0))
cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
cmake --build "$folder"
