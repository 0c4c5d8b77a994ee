#!/usr/bin/env bash
# Opens the window under Xvfb with the example pair (or given files) and a compare mode set
# through its settings file, presses Compare or Help, and saves a PNG of the window.
# Usage: tools/screenshot.sh OUT.png [compare|help] [FILE1 FILE2 [MODE 0|1|2]]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?usage: tools/screenshot.sh OUT.png [compare|help] [FILE1 FILE2 [MODE]]}")
press=${2:-compare}
file1=$(realpath "${3:-examples/firmware-v1.hex}")
file2=$(realpath "${4:-examples/firmware-v2.bin}")
mode=${5:-1}
tools/ensure-packages.sh xvfb xauth fonts-wqy-zenhei
tools/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[Options]\r\nFile1=%s\r\nFile2=%s\r\nFormat1=0\r\nFormat2=0\r\nFill1=FF\r\nFill2=00\r\nCompare=%s\r\n' \
  "$file1" "$file2" "$mode" >"$work/Duomira.ini"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
  build/tools/screenshot/duomira-screenshot build/src/app/duomira "$work/Duomira.ini" "$out" "$press"
echo "Saved $out"
