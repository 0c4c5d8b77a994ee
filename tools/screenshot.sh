#!/usr/bin/env bash
# Opens the window under Xvfb with the example pair (or given files) and a compare mode set
# through its settings file, presses Compare or Help or shows the side-by-side view (at the
# first difference, or at ADDRESS), and saves a PNG of the window once its work has ended.
# Usage: tools/screenshot.sh [--scale FACTOR] [--size WxH] [--lang en|zh] OUT.png
#          [compare|help|side-by-side[:ADDRESS]] [FILE1 FILE2 [MODE 0|1|2]]
# --size is the window's size (default its own, 939x559); --lang its language (default
# Chinese, as the settings file chooses it, whatever the system's language).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: tools/screenshot.sh [--scale FACTOR] [--size WxH] [--lang en|zh] OUT.png [compare|help|side-by-side[:ADDRESS]] [FILE1 FILE2 [MODE]]"
scale=1
size=""
lang=zh
while [[ ${1:-} == --* ]]; do
  case $1 in
    --scale) scale=${2:?--scale needs a factor} ;;
    --size) size=${2:?--size needs WxH} ;;
    --lang) lang=${2:?--lang needs en or zh} ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift 2
done
if [ -n "$size" ] && ! [[ $size =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "--size takes WIDTHxHEIGHT, such as 800x500" >&2
  exit 2
fi
if [ "$lang" != en ] && [ "$lang" != zh ]; then
  echo "--lang takes en or zh" >&2
  exit 2
fi
out=$(realpath -m "${1:?$usage}")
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
# The files are copied beside the settings and named there without a folder, so that the
# picture shows their names and nothing of this machine's folders.
name1=$(basename "$file1")
name2=$(basename "$file2")
[ "$name2" = "$name1" ] && name2=2-$name2
cp "$file1" "$work/$name1"
cp "$file2" "$work/$name2"
geometry=""
if [ -n "$size" ]; then
  geometry="Width=${size%x*}\r\nHeight=${size#*x}\r\n"
fi
printf "[Options]\r\nFile1=%s\r\nFile2=%s\r\nFormat1=0\r\nFormat2=0\r\nFill1=FF\r\nFill2=00\r\nCompare=%s\r\nLeft=0\r\nTop=0\r\n${geometry}Language=%s\r\n" \
  "$name1" "$name2" "$mode" "$lang" >"$work/Duomira.ini"
repo=$PWD
# A screen with room for the window at any size and scale.
(cd "$work" && QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 4000x2400x24" \
  "$repo/build/tools/screenshot/duomira-screenshot" "$repo/build/src/app/duomira" "$work/Duomira.ini" "$out" "$press" $address)
echo "Saved $out"
