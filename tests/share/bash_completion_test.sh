#!/usr/bin/env bash
# Sources the bash completion of duomira-cli (the file given) and checks what it offers
# against the command table (as duomira-cli-docs table prints it): every command for each
# prefix of its name, every option for each prefix of its name, every option's values;
# then how options, their values and the operands are told apart, in a folder of three files.
#   bash_completion_test.sh COMPLETION DOCS_PROGRAM
set -uo pipefail
source "$1"
table=$("$2" table) || exit 1
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch fw-v1.hex fw-v2.hex notes.txt

failures=0
# sorted WORD...: the words sorted and joined by blanks, into REPLY; in the shell itself,
# without a process, as this runs a thousand times.
sorted() {
  local -a words=()
  local word i
  for word in "$@"; do
    [[ -n $word ]] || continue
    for ((i = ${#words[@]}; i > 0; i--)); do
      [[ ${words[i - 1]} > $word ]] || break
      words[i]=${words[i - 1]}
    done
    words[i]=$word
  done
  REPLY="${words[*]}"
}

# expect OFFERED WORD...: completing the last word of the line gives OFFERED, sorted.
expect() {
  local offered=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _duomira_cli
  sorted "${COMPREPLY[@]}"
  if [[ $REPLY != "$offered" ]]; then
    echo "for [$*] expected [$offered], got [$REPLY]"
    failures=$((failures + 1))
  fi
}

# starting PREFIX WORD...: the words that start with PREFIX, sorted, into REPLY.
starting() {
  local prefix=$1 word
  shift
  local -a matching=()
  for word in "$@"; do
    [[ $word == "$prefix"* ]] && matching+=("$word")
  done
  sorted "${matching[@]}"
}

# The table: "command NAME OPERAND-KIND..." and "option COMMAND --NAME flag|value WORD...".
declare -A options_of operands_of kind_of values_of
commands=() top_level=()
while read -r what command name kind words; do
  if [[ $what == command ]]; then
    commands+=("$command")
    [[ $command == */* ]] || top_level+=("$command")
    operands_of[$command]="$name $kind $words"
  else
    options_of[$command]+=" $name"
    kind_of[$command $name]=$kind
    values_of[$command $name]=$words
  fi
done <<<"$table"
[[ ${#commands[@]} -gt 0 ]] || { echo "the table names no command"; exit 1; }

for command in "${top_level[@]}"; do
  for ((n = 0; n <= ${#command}; n++)); do
    starting "${command:0:n}" "${top_level[@]}"
    expect "$REPLY" duomira-cli "${command:0:n}"
  done
done
for command in "${commands[@]}"; do
  # A subcommand is typed as its words: checksum/verify as "checksum verify".
  read -ra typed <<<"${command//\// }"
  read -ra options <<<"${options_of[$command]-}"
  read -ra operands <<<"${operands_of[$command]}"
  for option in "${options[@]}"; do
    # Typed after the operands, every prefix of an option's name offers the options that
    # start with it.
    for ((n = 3; n <= ${#option}; n++)); do
      starting "${option:0:n}" "${options[@]}"
      expect "$REPLY" duomira-cli "${typed[@]}" "${operands[@]}" "${option:0:n}"
    done
    [[ ${kind_of[$command $option]} == value ]] || continue
    values=${values_of[$command $option]}
    [[ $values == @files ]] && values="fw-v1.hex fw-v2.hex notes.txt"
    read -ra words <<<"$values"
    sorted "${words[@]}"
    expect "$REPLY" duomira-cli "${typed[@]}" "$option" ""
    expect "$REPLY" duomira-cli "${typed[@]}" "$option" =
  done
done

# How the words of a line are told apart.
expect "--help --version" duomira-cli -
expect "fw-v1.hex fw-v2.hex" duomira-cli compare fw
expect "fw-v1.hex fw-v2.hex notes.txt" duomira-cli convert fw-v1.hex ""
expect "hex hexdump" duomira-cli convert fw-v1.hex out.bin --to = h
# The value of an option and a flag before them are no operands; "-" is one.
expect "fw-v1.hex fw-v2.hex notes.txt" duomira-cli compare --fill1 FF fw-v1.hex ""
expect "fw-v1.hex fw-v2.hex notes.txt" duomira-cli compare -q --with-lines fw-v1.hex ""
expect "--fill-range1 --fill-range2 --fill1 --fill2" duomira-cli compare - fw-v1.hex --fill
# An option given is not offered again; after "--" every word is an operand.
expect "--fill-range1 --fill-range2 --fill2" duomira-cli compare fw-v1.hex fw-v2.hex --fill1 00 --fill
expect "fw-v1.hex fw-v2.hex notes.txt" duomira-cli compare -- --odd ""
# The inputs of merge: files after each one, the options of an input again after the next.
expect "fw-v1.hex fw-v2.hex notes.txt" duomira-cli merge fw-v1.hex ""
expect "--offset" duomira-cli merge fw-v1.hex --offset 1 fw-v2.hex --offs
# A fill value is a byte in hexadecimal, which no list can offer.
expect "" duomira-cli compare fw-v1.hex fw-v2.hex --fill1 ""
expect "lowest" duomira-cli convert fw-v1.hex out.bin --base l
expect "compare" duomira-cli help comp
# After a command with subcommands come their words and the files; a subcommand's word makes
# the command.
expect "fw-v1.hex fw-v2.hex identify notes.txt verify" duomira-cli checksum ""
expect "--endian" duomira-cli checksum verify fw-v1.hex --endi
expect "big little" duomira-cli checksum verify fw-v1.hex --endian ""
expect "" duomira-cli checksum fw-v1.hex --endi
expect "" duomira-cli frobnicate ""
exit $((failures > 0))
