#!/usr/bin/env bash
# Times duomira-cli against the tools engineers use today on the same jobs: srec_cat and
# srec_cmp (srecord), objcopy (binutils), python3-intelhex, cmp -l, and `cat FILE` as the
# limit of reading the input; under the convert jobs whose output costs more than reading
# their input, also dd writing the output's bytes alone as ours writes them. The workloads
# are generated afresh (bench/workloads.py) in a temporary folder; the commands of a job run
# in turns, round after round, and the table shows the median wall time (less what starting
# a command costs here, measured the same way), the peak memory and the time as a multiple
# of the fastest peer's and of the limit reference's (cat of the inputs).
# Usage: bench/peers.sh [ROUNDS [JOBS]]   (default 5 rounds; a command that has used up 8 s
# is not run again; JOBS, or DUOMIRA_BENCH_JOBS=REGEX, keeps the jobs whose names match).
# TMPDIR chooses the disk the workloads and outputs live on. The peers come from Debian
# packages, installed here when missing. DUOMIRA_CLI_BEFORE=PROGRAM adds a row for an
# earlier build of duomira-cli beside every row of ours (the one without fsync too), so
# that a change is measured before and after in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
# Only the jobs whose names match this extended regular expression: bench/peers.sh 5 '^C'
# (or DUOMIRA_BENCH_JOBS=W7 for merge and fill).
only=${2:-${DUOMIRA_BENCH_JOBS:-.}}
budget_ns=8000000000

tools/ensure-packages.sh srecord binutils python3 python3-intelhex diffutils coreutils time eatmydata
if [ -d build ]; then cmake --build build --target duomira-cli >/dev/null; else tools/build.sh; fi
cli=$PWD/build/src/cli/duomira-cli
before=${DUOMIRA_CLI_BEFORE:+$(realpath "$DUOMIRA_CLI_BEFORE")}
# Debian's own interpreter, which the python3-intelhex package installs the module for.
python=/usr/bin/python3
intelhex=/usr/share/python3-intelhex
# Turns fsync into a no-op, to show what forcing the output to disk costs.
nofsync="LD_PRELOAD=$(dpkg -L libeatmydata1 | grep '/libeatmydata\.so$' | head -n 1)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Generating the workloads in $work ..."
"$python" bench/workloads.py "$work"
cd "$work"

printf '%-24s %-22s %9s %10s %10s %8s  %s\n' job tool "median s" "peak MiB" "x fastest" "x limit" "note"
printf '%-24s %-22s %9s %10s %10s %8s  %s\n' "" "" "" "" "peer" "" ""

# job NAME, then one "TOOL|KIND|NOTE|COMMAND" per command. KIND is "us" for duomira-cli,
# "peer" for a peer tool doing the same job, "other" for one whose job differs and "limit"
# for the read limit; the last two are shown but are no peers. A command fails when it
# exits with a status above $worst_ok (comparisons say "differ" with 1, srec_cmp with 2).
job() {
  local name=$1
  shift
  [[ $name =~ $only ]] || return 0
  local -a tools kinds notes commands
  local -A times spent peak failed
  local entry i round
  # Run the same way as the others and not shown: what starting a command costs here
  # (time, bash), taken off every median so that short jobs compare fairly.
  tools+=(harness) kinds+=(harness) notes+=("") commands+=(true)
  for entry in "$@"; do
    IFS='|' read -r tool kind note command <<<"$entry"
    tools+=("$tool") kinds+=("$kind") notes+=("$note") commands+=("$command")
    # Every row of ours, the one without fsync too, beside the same command of the earlier build.
    if [ -n "$before" ] && [[ $command == *"$cli "* ]]; then
      tools+=("${tool/duomira-cli/duomira-cli before}") kinds+=(other) notes+=("the earlier build${note:+, $note}")
      commands+=("${command//$cli/$before}")
    fi
  done
  local count=${#commands[@]} turn
  for ((round = 0; round < rounds; ++round)); do
    # Each round starts one command further, so that no command always follows the same
    # one: right after a command that freed much memory (intelhex: over 1 GB) the system is
    # still busy taking it back, which the next command pays for, here by up to 20%.
    for ((turn = 0; turn < count; ++turn)); do
      i=$(((turn + round) % count))
      [ "${spent[$i]:-0}" -gt "$budget_ns" ] && continue
      sync
      local start end
      start=${EPOCHREALTIME/./}000
      local status=0
      /usr/bin/time -f %M -o "mem.$i" bash -c "${commands[$i]}" >/dev/null 2>"err.$i" || status=$?
      end=${EPOCHREALTIME/./}000
      if [ "$status" -gt "$worst_ok" ]; then failed[$i]=$status; fi
      times[$i]+="$((end - start)) "
      spent[$i]=$((${spent[$i]:-0} + end - start))
      peak[$i]=$(tail -n 1 "mem.$i")
    done
  done
  local -a medians
  local fastest= ours= limit= harness=0
  for i in "${!commands[@]}"; do
    medians[$i]=$(tr ' ' '\n' <<<"${times[$i]}" | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
    if [ "${kinds[$i]}" = harness ]; then
      harness=${medians[$i]}
      continue
    fi
    medians[$i]=$((medians[$i] > harness ? medians[$i] - harness : 1))
    if [ "${kinds[$i]}" = limit ]; then limit=${medians[$i]}; fi
    if [ "${kinds[$i]}" = peer ] && [ -z "${failed[$i]:-}" ] && { [ -z "$fastest" ] || [ "${medians[$i]}" -lt "$fastest" ]; }; then
      fastest=${medians[$i]}
    fi
  done
  for i in "${!commands[@]}"; do
    [ "${kinds[$i]}" = harness ] && continue
    printf '%-24s %-22s %9.3f %10.1f %10s %8s  %s\n' "$name" "${tools[$i]}" \
      "$(awk -v t="${medians[$i]}" 'BEGIN {print t / 1e9}')" \
      "$(awk -v k="${peak[$i]}" 'BEGIN {print k / 1024}')" \
      "$(awk -v t="${medians[$i]}" -v f="$fastest" 'BEGIN {printf "%.2f", t / f}')" \
      "$(awk -v t="${medians[$i]}" -v l="$limit" 'BEGIN {if (l > 0) printf "%.2f", t / l}')" "${notes[$i]}"
    name=""
    if [ -n "${failed[$i]:-}" ]; then echo "   ${tools[$i]} FAILED (exit ${failed[$i]}): $(head -c 200 "err.$i")"; fi
    if [ "${kinds[$i]}" = us ]; then ours=${medians[$i]}; fi
  done
  awk -v o="$ours" -v f="$fastest" -v l="$limit" -v h="$harness" 'BEGIN {
    printf "   duomira-cli: %.1fx the speed of the fastest peer", f / o
    if (l > 0) printf ", %.2fx the time of its limit reference", o / l
    printf " (starting a command, %.1f ms, taken off each median)\n\n", h / 1e6
  }'
}

# The convert jobs, each also without fsync: the new file is forced to disk before it
# replaces the old one, which the peers do not do.
worst_ok=0
# Two rows for a convert job, with and without fsync: dd copying FILE, which holds the
# output's bytes, to a new file renamed over TARGET, as ours writes its output. What writing
# the output costs here: `cat` of the input does not pay it, and no decoder avoids it.
output_floor() {
  echo "dd, the output alone|other|its bytes copied, forced to disk, renamed|dd if=$1 of=.floor bs=4M conv=fsync status=none && mv .floor $2"
  echo "dd, output, no fsync|other|its bytes copied and renamed|dd if=$1 of=.floor bs=4M status=none && mv .floor $2"
}
for mib in 4 16; do
  job "W1 $mib MiB HEX->BIN" \
    "duomira-cli|us||$cli convert w1-$mib.hex out.bin --to bin" \
    "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w1-$mib.hex out.bin --to bin" \
    "objcopy|peer||objcopy -I ihex -O binary --gap-fill 0 w1-$mib.hex out.bin" \
    "srec_cat|peer||srec_cat w1-$mib.hex -intel -o out.bin -binary" \
    "intelhex hex2bin.py|peer||$python $intelhex/hex2bin.py w1-$mib.hex out.bin" \
    "cat|limit|reads the input|cat w1-$mib.hex"
  mapfile -t floor < <(output_floor w1-$mib.bin out.bin)
  job "W1 $mib MiB HEX->BIN fill FF" \
    "duomira-cli|us||$cli convert w1-$mib.hex out.bin --to bin --fill FF" \
    "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w1-$mib.hex out.bin --to bin --fill FF" \
    "${floor[@]}" \
    "objcopy|peer||objcopy -I ihex -O binary --gap-fill 0xFF w1-$mib.hex out.bin" \
    "cat|limit|reads the input|cat w1-$mib.hex"
  job "W1 $mib MiB HEX->HEX" \
    "duomira-cli|us||$cli convert w1-$mib.hex out.hex --to hex" \
    "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w1-$mib.hex out.hex --to hex" \
    "objcopy|peer||objcopy -I ihex -O ihex w1-$mib.hex out.hex" \
    "srec_cat|peer|LF line ends|srec_cat w1-$mib.hex -intel -o out.hex -intel -obs=16" \
    "intelhex module|peer||$python -c 'import intelhex, sys; intelhex.IntelHex(sys.argv[1]).write_hex_file(sys.argv[2])' w1-$mib.hex out.hex" \
    "cat|limit|reads the input|cat w1-$mib.hex"
  mapfile -t floor < <(output_floor w1-$mib.hex out.hex)
  job "W1 $mib MiB BIN->HEX" \
    "duomira-cli|us||$cli convert w1-$mib.bin out.hex --to hex" \
    "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w1-$mib.bin out.hex --to hex" \
    "${floor[@]}" \
    "objcopy|peer|type-02 records below 1 MiB|objcopy -I binary -O ihex w1-$mib.bin out.hex" \
    "srec_cat|peer|LF line ends|srec_cat w1-$mib.bin -binary -o out.hex -intel -obs=16" \
    "intelhex bin2hex.py|peer||$python $intelhex/bin2hex.py w1-$mib.bin out.hex" \
    "cat|limit|reads the input|cat w1-$mib.bin"
done

for mib in 4 16; do
  mapfile -t floor < <(output_floor w1-$mib.bin out.bin)
  job "W6 $mib MiB SREC->BIN" \
    "duomira-cli|us||$cli convert w1-$mib.srec out.bin --to bin" \
    "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w1-$mib.srec out.bin --to bin" \
    "${floor[@]}" \
    "duomira-cli, HEX input|other|the same image as HEX|$cli convert w1-$mib.hex out.bin --to bin" \
    "objcopy|peer||objcopy -I srec -O binary --gap-fill 0 w1-$mib.srec out.bin" \
    "srec_cat|peer||srec_cat w1-$mib.srec -motorola -o out.bin -binary" \
    "cat|limit|reads the input|cat w1-$mib.srec"
done
job "W6 16 MiB BIN->SREC" \
  "duomira-cli|us||$cli convert w1-16.bin out.srec --to srec" \
  "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w1-16.bin out.srec --to srec" \
  "objcopy|peer|S3 records|objcopy -I binary -O srec --srec-len 16 w1-16.bin out.srec" \
  "srec_cat|peer|LF line ends|srec_cat w1-16.bin -binary -o out.srec -motorola -obs=16" \
  "cat|limit|reads the input|cat w1-16.bin"
job "W6 S3 SREC->HEX" \
  "duomira-cli|us||$cli convert w2.s37 out.hex --to hex" \
  "objcopy|peer||objcopy -I srec -O ihex w2.s37 out.hex" \
  "srec_cat|peer|LF line ends|srec_cat w2.s37 -motorola -o out.hex -intel -obs=16" \
  "cat|limit|reads the input|cat w2.s37"

job "W2 HEX->BIN from 0" \
  "duomira-cli|us|129 MiB file|$cli convert w2.hex out.bin --to bin" \
  "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w2.hex out.bin --to bin" \
  "srec_cat|peer|129 MiB file|srec_cat w2.hex -intel -fill 0 0 0x08100000 -o out.bin -binary" \
  "intelhex hex2bin.py|peer|129 MiB file|$python $intelhex/hex2bin.py --range=0: --pad=00 w2.hex out.bin" \
  "objcopy|other|from 0x08000000: 1 MiB file|objcopy -I ihex -O binary --gap-fill 0 w2.hex out.bin" \
  "cat|limit|reads the input|cat w2.hex"
job "W2 HEX->BIN from lowest" \
  "duomira-cli|us|1 MiB file|$cli convert w2.hex out.bin --to bin --base lowest" \
  "objcopy|peer|1 MiB file|objcopy -I ihex -O binary --gap-fill 0 w2.hex out.bin" \
  "srec_cat|peer|1 MiB file|srec_cat '(' w2.hex -intel -fill 0 -over '(' w2.hex -intel ')' ')' -offset -0x08000000 -o out.bin -binary" \
  "cat|limit|reads the input|cat w2.hex"
job "W2 HEX->HEX" \
  "duomira-cli|us||$cli convert w2.hex out.hex --to hex" \
  "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w2.hex out.hex --to hex" \
  "objcopy|peer||objcopy -I ihex -O ihex w2.hex out.hex" \
  "srec_cat|peer|LF line ends|srec_cat w2.hex -intel -o out.hex -intel -obs=16" \
  "intelhex module|peer||$python -c 'import intelhex, sys; intelhex.IntelHex(sys.argv[1]).write_hex_file(sys.argv[2])' w2.hex out.hex" \
  "cat|limit|reads the input|cat w2.hex"

worst_ok=2
job "W3 equal 128 MiB BIN" \
  "duomira-cli|us||$cli compare w3-a.bin w3-b.bin" \
  "cmp|peer||cmp w3-a.bin w3-b.bin" \
  "cat|limit|reads both inputs|cat w3-a.bin w3-b.bin"

for mib in 4 16; do
  job "W4 $mib MiB every 16th" \
    "duomira-cli|us|report to a file|$cli compare w4-$mib-a.bin w4-$mib-b.bin >out.txt" \
    "cmp -l|peer|listing to a file|cmp -l w4-$mib-a.bin w4-$mib-b.bin >out.txt" \
    "cat|limit|reads both inputs|cat w4-$mib-a.bin w4-$mib-b.bin"
done

# --mode decides only where a HEX image meets a BIN one; between two HEX files it is refused.
job "W5 compare" \
  "duomira-cli|us|report to a file|$cli compare w5-a.hex w5-b.hex >out.txt" \
  "srec_cmp -v|peer|listing to a file|srec_cmp w5-a.hex -intel w5-b.hex -intel -v >out.txt" \
  "cat|limit|reads both inputs|cat w5-a.hex w5-b.hex"

# Checksums of 8 MiB: computed and printed, and inserted after the image as the output is
# written. srec_cat prints no checksum: it writes the value alone, cropped and moved to 0.
worst_ok=0
head -c $((8 << 20)) w1-16.bin >c-8.bin
job "C1 8 MiB CRC-32" \
  "duomira-cli|us||$cli checksum c-8.bin --algorithm CRC-32" \
  "srec_cat|peer|writes the value alone|srec_cat c-8.bin -binary -crc32-l-e 0x800000 -crop 0x800000 0x800004 -offset -0x800000 -o out.bin -binary" \
  "cat|limit|reads the input|cat c-8.bin"
job "C2 8 MiB CRC-16/CCITT-FALSE" \
  "duomira-cli|us||$cli checksum c-8.bin --algorithm CRC-16/CCITT-FALSE" \
  "srec_cat|peer|writes the value alone|srec_cat c-8.bin -binary -crc16-b-e 0x800000 -broken -crop 0x800000 0x800002 -offset -0x800000 -o out.bin -binary" \
  "cat|limit|reads the input|cat c-8.bin"
job "C3 8 MiB insert CRC-32" \
  "duomira-cli|us||$cli convert c-8.bin out.bin --insert-checksum CRC-32@800000 -q" \
  "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert c-8.bin out.bin --insert-checksum CRC-32@800000 -q" \
  "srec_cat|peer||srec_cat c-8.bin -binary -crc32-l-e 0x800000 -o out.bin -binary" \
  "cat|limit|reads the input|cat c-8.bin"
job "C4 8 MiB 4 checksums" \
  "duomira-cli|us|one pass|$cli checksum c-8.bin --algorithm CRC-32 --algorithm CRC-16/XMODEM --algorithm CRC-16/CCITT-FALSE --algorithm SUM-32" \
  "srec_cat|peer|four runs|for f in '-crc32-l-e 0x800000' '-crc16-b-e 0x800000 -xmodem' '-crc16-b-e 0x800000 -broken' '-checksum-pos-l-e 0x800000 4'; do srec_cat c-8.bin -binary \$f -crop 0x800000 0x800004 -offset -0x800000 -o out.bin -binary; done" \
  "cat|limit|reads the input|cat c-8.bin"

# Building a release image: the peak memory follows the 24 MiB defined, not the 4 GiB span.
job "W7 merge 3x8 MiB HEX" \
  "duomira-cli|us||$cli merge w7-a.hex w7-b.hex w7-c.hex -o out.hex" \
  "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli merge w7-a.hex w7-b.hex w7-c.hex -o out.hex" \
  "srec_cat|peer|LF line ends|srec_cat w7-a.hex -intel w7-b.hex -intel w7-c.hex -intel -o out.hex -intel -obs=16" \
  "cat|limit|reads the inputs|cat w7-a.hex w7-b.hex w7-c.hex"
job "W7 fill 8 MiB range HEX->HEX" \
  "duomira-cli|us|8 MiB of FF around W2|$cli convert w2.hex out.hex --fill-range 0x08000000+0x800000=FF" \
  "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w2.hex out.hex --fill-range 0x08000000+0x800000=FF" \
  "srec_cat|peer|LF line ends|srec_cat w2.hex -intel -fill 0xFF 0x08000000 0x08800000 -o out.hex -intel -obs=16" \
  "cat|limit|reads the input|cat w2.hex"

job "W5 shuffled HEX->BIN" \
  "duomira-cli|us||$cli convert w5-shuffled.hex out.bin --to bin" \
  "duomira-cli, no fsync|other|fsync a no-op|$nofsync $cli convert w5-shuffled.hex out.bin --to bin" \
  "objcopy|peer||objcopy -I ihex -O binary --gap-fill 0 w5-shuffled.hex out.bin" \
  "srec_cat|peer|warns: records out of order|srec_cat w5-shuffled.hex -intel -o out.bin -binary" \
  "intelhex hex2bin.py|peer||$python $intelhex/hex2bin.py w5-shuffled.hex out.bin" \
  "cat|limit|reads the input|cat w5-shuffled.hex"
