#!/usr/bin/env bash
# duomira-cli as a process on standard streams and special files: pipes in and out, a
# shell's <(...), FIFOs both ways, a character device made in the test's folder (as root),
# symbolic links, and /dev/stdout under a shell's redirection.
#   streams_test.sh DUOMIRA_CLI EXAMPLES_FOLDER
set -uo pipefail
cli=$1
examples=$2
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
cp "$examples/firmware-v1.hex" v1.hex
cp "$examples/firmware-v2.hex" v2.hex
"$cli" convert v1.hex v1.srec --to srec || exit 1
"$cli" convert v1.hex v1.bin --to bin || exit 1

failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}
# same WHAT GOT EXPECTED
same() { [[ $2 == "$3" ]] || fail "$1: got [$2], expected [$3]"; }
# The facts of an image without the lines that name its file and format.
facts() { grep -v -e '^文件:' -e '^格式:'; }

# Pipes: standard input read whole, its format found by its content; standard output
# written as a stream.
same "HEX through two pipes as S-records" "$(cat v1.hex | "$cli" convert - - --to srec | "$cli" info -)" \
  "$(printf '文件: -\n格式: S-Record\n'; "$cli" info v1.hex | facts)"
same "an S-record file piped in" "$("$cli" info - <v1.srec | sed -n 2p)" "格式: S-Record"
same "a BIN file piped in" "$("$cli" info - <v1.bin | sed -n 2p)" "格式: BIN"
"$cli" convert v1.srec - --to hex >stdout.hex
cmp -s stdout.hex v1.hex || fail "the HEX written to standard output in a file differs from the file"
cmp -s <("$cli" convert v1.srec - --to hex) v1.hex || fail "the HEX written to a pipe differs from the file"
"$cli" convert missing.hex - --to hex >out.txt 2>/dev/null
same "a failed conversion to standard output: exit status" "$?" 2
same "a failed conversion to standard output: output" "$(wc -c <out.txt)" 0

# A shell's <(...) names a pipe.
"$cli" compare v1.hex v2.hex >expected.txt
"$cli" compare <(cat v1.hex) v2.hex >got.txt
same "a compare through <(...): exit status" "$?" 1
cmp -s got.txt expected.txt || fail "a compare through <(...) reports otherwise: $(cat got.txt)"

# FIFOs: read from one as its writer writes, written into one as its reader reads. The
# other end gives up after a while, so that a program that never opens the FIFO fails the
# test rather than hang it.
mkfifo in.fifo out.fifo
timeout 20 sh -c 'cat v1.hex >in.fifo' &
same "a FIFO read" "$("$cli" info in.fifo | facts)" "$("$cli" info v1.hex | facts)"
wait
timeout 20 cat out.fifo >from-fifo.hex &
"$cli" convert v1.srec out.fifo --to hex || fail "writing into a FIFO failed"
wait
cmp -s from-fifo.hex v1.hex || fail "what came through the FIFO differs from the file"
[[ -p out.fifo ]] || fail "the FIFO written into is a FIFO no more"

# A character device, the null device made here: written as a stream, it stays a device.
if mknod null.bin c 1 3 2>/dev/null; then
  same "writing into a device" "$("$cli" convert v1.hex null.bin --to bin 2>&1; echo "status $?")" "status 0"
  [[ -c null.bin ]] || fail "the device written into is a device no more"
else
  echo "making a device node needs root: the device case is skipped"
fi

# Symbolic links: the file a link names is replaced and the link stays, also where that
# file is yet to be made.
echo old >real.hex
ln -s real.hex link.hex
ln -s made.hex dangling.hex
"$cli" convert v1.srec link.hex --to hex && "$cli" convert v1.srec dangling.hex --to hex || fail "writing through a link failed"
[[ -L link.hex && -L dangling.hex ]] || fail "a link written through is a link no more"
cmp -s real.hex v1.hex || fail "the file a link names was not replaced"
cmp -s made.hex v1.hex || fail "the file a dangling link names was not made"

# /dev/stdout writes where the shell's redirection stands, after what is already there.
{
  echo first
  "$cli" convert v1.srec /dev/stdout --to hex
} >redirected.txt
echo earlier >appended.txt
"$cli" convert v1.srec /dev/stdout --to hex >>appended.txt
same "/dev/stdout after a line" "$(cat redirected.txt)" "$(echo first; cat v1.hex)"
same "/dev/stdout appended" "$(cat appended.txt)" "$(echo earlier; cat v1.hex)"

# An ELF file read from a stream brings its symbols as a file does; the ranges to ignore
# come from standard input where no input does.
if command -v arm-none-eabi-as >/dev/null && command -v arm-none-eabi-ld >/dev/null; then
  for build in 1 2; do
    printf '.syntax unified\n.thumb\n.text\n.global main\n.type main, %%function\nmain:\n  movs r0, #%s\n  bx lr\n.size main, .-main\n' \
      "$build" >v$build.s
    arm-none-eabi-as v$build.s -o v$build.o && arm-none-eabi-ld -Ttext=0x08000000 -e main v$build.o -o v$build.elf ||
      fail "the ELF builds could not be made"
  done
  "$cli" convert v2.elf v2.hex || fail "the HEX of an ELF build could not be written"
  same "an ELF file piped in names the difference" "$("$cli" compare - v2.hex --with-symbols <v1.elf)" \
    "$("$cli" compare v1.elf v2.hex --with-symbols)"
  same "an ELF file through <(...) names it too" "$("$cli" compare v1.elf <(cat v2.elf) --report symbols)" \
    "$("$cli" compare v1.elf v2.elf --report symbols)"
  same "ranges to ignore from standard input" "$(echo 'sym:main  # the one change' | "$cli" compare v1.elf v2.elf --ignore-file -)" \
    "$(printf '没有差异!\n已忽略 4 字节，1 段（其中 1 字节不同）')"
else
  echo "arm-none-eabi-as and -ld (package binutils-arm-none-eabi) are missing: the ELF stream cases are skipped"
fi

exit $((failures > 0))
