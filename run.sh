#!/usr/bin/env bash
# Builds Duomira and shows it at work on the example pair in examples/.
set -euo pipefail
cd "$(dirname "$0")"
tools/build.sh
cli=build/src/cli/duomira-cli

echo "The window is not part of this build yet; here is duomira-cli on the example pair."
show() {
  echo
  echo "\$ duomira-cli $*"
  status=0
  "$cli" "$@" || status=$?
  echo "(exit status $status)"
}
show compare examples/firmware-v1.hex examples/firmware-v2.hex
show compare examples/firmware-v1.hex examples/firmware-v2.bin --fill1 FF --mode whole
