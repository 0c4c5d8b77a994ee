#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer into build-fuzz/ and runs
# each for SECONDS, JOBS targets at a time, then prints per target: executions, coverage
# (libFuzzer's edges, and the edges taken in the functions of src/ that the corpus enters)
# and findings.
#
#   tools/fuzz.sh [SECONDS [JOBS [TARGET...]]]      defaults: 600 seconds, 1 job, every target
#
# Inputs that reach new code collect in build-fuzz/corpus/TARGET (the checked-in seeds of
# tests/fuzz/corpus are read, never written); a crash, a failed property, a leak or a
# timeout stops its target and leaves the input in build-fuzz/findings/TARGET, which each
# run starts empty: such an input belongs in tests/fuzz/corpus/TARGET, with the fix.
# Logs: build-fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-1}
shift $(($# < 2 ? $# : 2))

tools/ensure-packages.sh clang libclang-rt-dev cmake ninja-build libgtest-dev
out=build-fuzz
cmake -S . -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  -DDUOMIRA_FUZZ=ON -DDUOMIRA_BUILD_GUI=OFF -DDUOMIRA_BUILD_BENCH=OFF >/dev/null

# Each line of fuzz-targets.txt: the corpus folders that seed a target, its own first.
declare -A seeds
while read -r folders; do seeds[${folders%% *}]=$folders; done <"$out/fuzz-targets.txt"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < <(cut -d' ' -f1 "$out/fuzz-targets.txt")
for name in "${targets[@]}"; do
  [ -n "${seeds[$name]:-}" ] || { echo "no fuzz target $name; there are: ${!seeds[*]}" >&2; exit 2; }
done
cmake --build "$out" --target "${targets[@]/%/_fuzzer}"

# Runs a target's program with the options given, on its corpus: the inputs found so far,
# then the seed folders. Temporary files go to memory, as the writers sync every file.
run_target() {
  local name=$1 folder
  shift
  local corpus=("$out/corpus/$name")
  for folder in ${seeds[$name]}; do corpus+=("tests/fuzz/corpus/$folder"); done
  TMPDIR=/dev/shm "$out/tests/fuzz/${name}_fuzzer" -timeout=10 -artifact_prefix="$out/findings/$name/" "$@" \
    "${corpus[@]}"
}

fuzz() {
  local name=$1 start=$SECONDS
  rm -rf "$out/findings/$name"
  mkdir -p "$out/corpus/$name" "$out/findings/$name" "$out/logs"
  run_target "$name" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 >"$out/logs/$name.log" 2>&1 ||
    true
  echo $((SECONDS - start)) >"$out/logs/$name.seconds"
}

# Of the functions from src/ that the corpus enters, the edges it takes: "covered/total".
source_edges() {
  run_target "$1" -runs=0 -print_coverage=1 2>&1 |
    awk -v src="$PWD/src/" '/^COVERED_FUNC/ && index($0, src) {
           for (i = 1; i <= NF; i++) if ($i == "edges:") { split($(i + 1), e, "/"); covered += e[1]; total += e[2] }
         }
         END { printf "%d/%d", covered, total }'
}

echo "Fuzzing ${targets[*]}: $seconds s each, $jobs at a time"
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  fuzz "$name" &
done
wait

# A figure of libFuzzer's final statistics in a log.
final_stat() { awk -v key="stat::$2:" '$1 == key { print $2; exit }' "$1"; }

printf '%-16s %8s %12s %8s %10s %10s %7s %s\n' target seconds executions exec/s "cov edges" "src edges" corpus findings
for name in "${targets[@]}"; do
  log=$out/logs/$name.log
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  findings=$(find "$out/findings/$name" -type f | wc -l)
  printf '%-16s %8s %12s %8s %10s %10s %7s %s\n' "$name" "$(cat "$out/logs/$name.seconds")" \
    "$(final_stat "$log" number_of_executed_units)" "$(final_stat "$log" average_exec_per_sec)" "${cov:-?}" \
    "$(source_edges "$name")" "$(find "$out/corpus/$name" -type f | wc -l)" "$findings"
  [ "$findings" -eq 0 ] || grep -m3 -E 'ERROR|property does not hold|SUMMARY' "$log" | sed 's/^/    /'
done
