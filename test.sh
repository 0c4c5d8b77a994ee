#!/usr/bin/env bash
# Builds Duomira and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
