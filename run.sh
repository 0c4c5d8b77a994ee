#!/usr/bin/env bash
# Builds Duomira and shows it at work on the example pair in examples/.
set -euo pipefail
cd "$(dirname "$0")"
tools/build.sh
cli=build/src/cli/duomira-cli
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "The window is not part of this build yet; here is duomira-cli on the example pair."
show() {
  echo
  echo "\$ duomira-cli $*"
  "$cli" "$@"
}
show convert examples/firmware-v1.hex "$out/firmware-v1.bin" --to bin --fill FF
od -A x -t x1 "$out/firmware-v1.bin"
show convert examples/firmware-v2.bin "$out/firmware-v2.hex" --to hex
cat "$out/firmware-v2.hex"
