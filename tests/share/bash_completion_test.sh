#!/usr/bin/env bash
# Sources the bash completion of duomira-cli (the file given) and checks what it offers
# for command lines typed so far, in a folder of three files.
set -uo pipefail
source "$1"
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch fw-v1.hex fw-v2.hex notes.txt

failures=0
# expect OFFERED WORD...: completing the last word of the line gives OFFERED, sorted.
expect() {
  local offered=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _duomira_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  if [[ $got != "$offered" ]]; then
    echo "for [$*] expected [$offered], got [$got]"
    failures=$((failures + 1))
  fi
}

expect "compare convert" duomira-cli ""
expect "convert" duomira-cli conv
expect "--help --version" duomira-cli -
expect "fw-v1.hex fw-v2.hex" duomira-cli compare fw
expect "fw-v1.hex fw-v2.hex notes.txt" duomira-cli convert fw-v1.hex ""
expect "--to" duomira-cli convert fw-v1.hex out.bin --t
expect "--encoding --fill --format" duomira-cli convert fw-v1.hex out.bin --to hex ""
expect "--encoding --fill --format" duomira-cli convert fw-v1.hex out.bin --to = hex ""
expect "bin hex" duomira-cli convert fw-v1.hex out.bin --to ""
expect "hex" duomira-cli convert fw-v1.hex out.bin --to = h
expect "bin hex" duomira-cli convert fw-v1.hex out.bin --to =
expect "filled used whole" duomira-cli compare fw-v1.hex fw-v2.hex --mode ""
expect "auto bin hex" duomira-cli compare --format2 ""
expect "gbk utf-8" duomira-cli compare fw-v1.hex fw-v2.hex --encoding ""
expect "" duomira-cli compare fw-v1.hex fw-v2.hex --fill1 ""
expect "--fill1 --fill2" duomira-cli compare fw-v1.hex --format1 hex --fil
expect "" duomira-cli frobnicate ""
exit $((failures > 0))
