#!/usr/bin/env bash
# desktop-file-validate on the menu entry given: not an error, nor a warning or a hint.
set -uo pipefail
report=$(desktop-file-validate "$1" 2>&1)
status=$?
[ -n "$report" ] && echo "$report"
[ $status -eq 0 ] && [ -z "$report" ]
