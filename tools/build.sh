#!/usr/bin/env bash
# Installs what the build needs, then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev srecord \
  qt6-base-dev qt6-translations-l10n fonts-wqy-zenhei
cmake -S . -B build -G Ninja "$@" >/dev/null
cmake --build build
