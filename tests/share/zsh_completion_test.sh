#!/usr/bin/env bash
# Loads the zsh completion of duomira-cli (the file given) into zsh with the completion
# system's helpers stubbed, so that each command's _arguments call shows its forms, and
# checks that they are well formed and offer each option's values.
#   zsh_completion_test.sh COMPLETION
set -uo pipefail
completion=$1
if ! command -v zsh >/dev/null; then
  echo "zsh is not installed: the zsh completion is not checked"
  exit 0
fi
zsh -n "$completion" || exit 1

# forms COMMAND [WORD]: the forms the completion hands to _arguments for the command (a
# subcommand's words after it), one a line.
forms() {
  zsh -f -c '
    _arguments() { print -rl -- "$@"; }
    _describe() { print -l -- "describe:$*"; }
    compadd() { print -l -- "compadd:$*"; }
    words=(duomira-cli ${=1} "")
    CURRENT=$#words
    source "$2"
  ' zsh "$1" "$completion"
}

failures=0
check() {
  local form=$1 command=$2
  if ! grep -qxF -- "$form" <<<"$(forms "$command")"; then
    echo "for $command, no form [$form] among:"
    forms "$command"
    failures=$((failures + 1))
  fi
}
check '--mode=[How a BIN image meets an image of another form, which may leave addresses undefined:]:MODE:(used whole filled)' compare
check '--with-lines[Add every differing address to the JSON document.]' compare
check '(-q --quiet)-q[Print no report and no hints: the exit status alone tells the outcome, as with cmp -s.]' compare
check '(-q --quiet)--quiet[Print no report and no hints: the exit status alone tells the outcome, as with cmp -s.]' compare
check '--fill=[The byte that stands for the addresses INPUT leaves undefined, where it is of a form other than BIN: written into the gaps of a BIN output or a filled C array and into the rest of UF2 blocks and Verilog words.]:XX: ' convert
check '--dfuse-device=[The USB vendor and product IDs, hexadecimal, that a DfuSe output'"'"'s suffix names: VID:PID, those INPUT named, else 0483:DF11 (the STM32 system bootloader).]:DEVICE: ' convert
check '1:FILE1:_files' compare
check '2:OUTPUT:_files' convert
check '1::COMMAND:(compare convert merge info dump checksum help)' help
check '--endian=[The byte order of the stored value.]:ORDER:(little big)' 'checksum verify'
check '--width=[The bytes of the stored value at --at: 1 to 8, or 32 for a SHA-256 digest.]:N: ' 'checksum identify'
check '*--algorithm=[The algorithm, by its name or an alias in any letter case (CRC-32, CRC-16/CCITT-FALSE, CRC-16/MODBUS, CRC-32/MPEG-2, CRC-8/SMBUS, CRC-32/STM32, SUM-8/NEG, FLETCHER-16, ADLER-32, SHA-256, ...; checksum --list lists them all), or a CRC model by its parameters: width=32 poly=0x04c11db7 init=0xffffffff refin=false refout=false xorout=0 (check= and residue= are checked where given).]:NAME: ' checksum
check '*:INPUT...:_files' merge
exit $((failures > 0))
