#!/usr/bin/env bash
# Opens the window under Xvfb with the example pair (or given files) and a compare mode set
# through its settings file, presses Compare or Help or shows the side-by-side view (at the
# first difference, or at ADDRESS), and saves a PNG of the window once its work has ended.
# Usage: tools/screenshot.sh [--scale FACTOR] OUT.png [compare|help|side-by-side[:ADDRESS]] [FILE1 FILE2 [MODE 0|1|2]]
set -euo pipefail
cd "$(dirname "$0")/.."
scale=1
if [ "${1:-}" = "--scale" ]; then
  scale=${2:?--scale needs a factor}
  shift 2
fi
out=$(realpath -m "${1:?usage: tools/screenshot.sh [--scale FACTOR] OUT.png [compare|help|side-by-side[:ADDRESS]] [FILE1 FILE2 [MODE]]}")
press=${2:-compare}
file1=$(realpath "${3:-examples/firmware-v1.hex}")
file2=$(realpath "${4:-examples/firmware-v2.bin}")
mode=${5:-1}
address=""
if [[ $press == side-by-side:* ]]; then
  address=${press#side-by-side:}
  press=side-by-side
fi
tools/ensure-packages.sh xvfb xauth fonts-wqy-zenhei
tools/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Room for the window at any scale, and a window large enough for the side-by-side view.
printf '[Options]\r\nFile1=%s\r\nFile2=%s\r\nFormat1=0\r\nFormat2=0\r\nFill1=FF\r\nFill2=00\r\nCompare=%s\r\nLeft=0\r\nTop=0\r\nWidth=1300\r\nHeight=640\r\n' \
  "$file1" "$file2" "$mode" >"$work/Duomira.ini"
QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 3000x1500x24" \
  build/tools/screenshot/duomira-screenshot build/src/app/duomira "$work/Duomira.ini" "$out" "$press" $address
echo "Saved $out"
