#!/usr/bin/env bash
# Builds Duomira and runs every test. Then builds the core and command-line tests again with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs them there, where
# any sanitizer report fails its test. Last, builds duomira-cli and those tests for Windows
# into build-windows/ and runs them under Wine. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/build.sh
# The peers the agreement tests link and convert with (srecord comes with the build), and
# the cross compiler that builds the firmware whose changed functions are named.
tools/ensure-packages.sh binutils binutils-arm-none-eabi binutils-powerpc-linux-gnu gcc-arm-none-eabi libnewlib-arm-none-eabi
ctest --test-dir build --output-on-failure -j "$(nproc)"

# Debug keeps the asserts, -O1 keeps the build and the runs quick. The tests' own code goes
# without UndefinedBehaviorSanitizer: it only calls the code the sanitizers watch.
tools/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DDUOMIRA_BUILD_GUI=OFF -DDUOMIRA_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DDUOMIRA_TEST_CODE_FLAGS=-fno-sanitize=undefined
# The program handles SIGBUS itself (a mapped file cut short), so the sanitizer leaves it alone.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:handle_sigbus=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# Windows: where Wine cannot start at all (no Wine, a sandbox that refuses it), the tests
# are skipped with what Wine said; once it starts, every failure counts.
tools/build-windows.sh
if ctest --test-dir build-windows -R '^wine\.start$' --no-tests=error >/dev/null 2>&1; then
  ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
else
  echo "SKIPPED: the Windows tests, since Wine cannot start here: $(cat build-windows/wine-start.log 2>/dev/null || echo no Wine found)"
fi
