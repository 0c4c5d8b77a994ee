#!/usr/bin/env bash
# Builds Duomira and opens its window; without a display, shows the command-line
# comparison of the example pair in examples/ instead.
set -euo pipefail
cd "$(dirname "$0")"
tools/build.sh

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/app/duomira
fi

echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open."
echo "This is what duomira-cli says of the example pair:"
show() {
  echo
  echo "\$ duomira-cli $*"
  status=0
  build/src/cli/duomira-cli "$@" || status=$?
  echo "(exit status $status)"
}
show compare examples/firmware-v1.hex examples/firmware-v2.hex
show compare examples/firmware-v1.hex examples/firmware-v2.bin --fill1 FF --mode whole
