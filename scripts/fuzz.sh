#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz32: clang -m32, ASan and UBSan) and runs each
# from its seeds: the host session target (entry_fuzzer) for SECONDS seconds (default
# 120), the try-it program's table reader (table_fuzzer) and program parser
# (program_fuzzer) for a quarter of that each, the latter seeded with the golden host
# programs and the examples. Inputs that add coverage are kept in
# build/fuzz32/corpus-NAME; a finding is written to build/fuzz32/findings and makes the
# script fail. Prints each target's executions per second and in total.
#   bash scripts/fuzz.sh 1800            # half an hour for the session target
#   bash scripts/fuzz.sh 60 -seed=7      # further arguments go to libFuzzer
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-120}
[ $# -gt 0 ] && shift
bash scripts/install-deps.sh
cmake --preset fuzz32 >/dev/null
cmake --build --preset fuzz32

out=build/fuzz32
rm -rf "$out/findings"
mkdir -p "$out/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0

# run NAME SECONDS MAX_LEN SEEDS...
run() {
  local name=$1 time=$2 max_len=$3 status=0
  shift 3
  [ -x "$out/$name" ] || { echo "fuzz: $name not built" >&2; failed=1; return; }
  local log=$out/$name.log corpus=$out/corpus-$name
  mkdir -p "$corpus"
  "$out/$name" -max_total_time="$time" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$name-" "${extra[@]}" "$corpus" "$@" >"$log" 2>&1 || status=$?
  local runs rate findings
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  findings=$(find "$out/findings" -type f -name "$name-*" | wc -l)
  echo "fuzz $name: ${time} s, ${runs:-?} executions, ${rate:-?} per second, $findings findings (log: $log)"
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|invariant broken|Test unit written' "$log" | head -20 >&2 || true
    failed=1
  fi
}

extra=("$@")
quarter=$(( (seconds + 3) / 4 ))
# Sessions of at most 2 KiB, about a hundred actions, keep the runs quick.
run entry_fuzzer "$seconds" 2048 fuzz/corpus
run table_fuzzer "$quarter" 8192 fuzz/corpus-table
run program_fuzzer "$quarter" 4096 tests/vela_host/programs examples
exit "$failed"
