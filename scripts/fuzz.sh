#!/usr/bin/env bash
# Fuzzes the project's three libFuzzer targets in two builds. The throughput build
# (preset fuzz32-fast: clang -m32, libFuzzer without sanitizers or comparison tracing,
# run with -entropic=0) searches, in WORKERS processes that share each target's corpus:
# the host session target (entry_fuzzer) for SECONDS seconds (default 120), the try-it
# program's table reader (table_fuzzer) and program parser (program_fuzzer) for a quarter
# of that each, the latter seeded with fuzz/corpus-program (long chains, deep nesting,
# numbers that are not finite), the golden host programs and the examples. Then
# the sanitizer build (preset fuzz32: ASan and UBSan) replays every input the search kept
# and every finding, and the kept inputs are merged down to those that add coverage, for
# the next run. They are in build/fuzz32/corpus-NAME; a finding of either build is
# written to build/fuzz32/findings and makes the script fail. Prints each target's
# executions per second per worker and in total, and the replay's rate.
#   bash scripts/fuzz.sh 1800 8          # half an hour for the session target, 8 workers
#   bash scripts/fuzz.sh -w 4 600        # ten minutes, 4 workers
#   bash scripts/fuzz.sh 60 -seed=7      # further arguments go to libFuzzer
# WORKERS defaults to 1, as CI runs it; more than the machine's cores gain nothing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=120 workers=1 seen_seconds=0 seen_workers=0
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    -w) workers=${2:?-w needs a number}; seen_workers=1; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *[!0-9]*|'') extra+=("$1"); shift ;;
    *)
      if [ "$seen_seconds" = 0 ]; then seconds=$1; seen_seconds=1
      elif [ "$seen_workers" = 0 ]; then workers=$1; seen_workers=1
      else extra+=("$1"); fi
      shift ;;
  esac
done
[ "$workers" -ge 1 ] || { echo "fuzz: WORKERS must be at least 1" >&2; exit 2; }

bash scripts/install-deps.sh
for preset in fuzz32-fast fuzz32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

fast=build/fuzz32-fast
out=build/fuzz32
rm -rf "$out/findings"
mkdir -p "$out/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0

# A figure libFuzzer printed at the end of a log: figure NAME LOG
figure() { sed -n "s/^stat::$1: *//p" "$2"; }

# search NAME SECONDS MAX_LEN SEEDS...: the throughput build's workers.
search() {
  local name=$1 time=$2 max_len=$3
  local corpus=$out/corpus-$name
  shift 3
  mkdir -p "$corpus"
  local pids=() statuses=0 i
  for ((i = 1; i <= workers; i++)); do
    "$fast/$name" -entropic=0 -max_total_time="$time" -max_len="$max_len" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$out/findings/$name-" "${extra[@]}" "$corpus" "$@" \
      >"$out/$name.worker$i.log" 2>&1 &
    pids+=("$!")
  done
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || statuses=1; done
  local runs=0 rate=0 log
  for ((i = 1; i <= workers; i++)); do
    log=$out/$name.worker$i.log
    runs=$((runs + $(figure number_of_executed_units "$log" || echo 0)))
    rate=$((rate + $(figure average_exec_per_sec "$log" || echo 0)))
  done
  echo "fuzz $name: ${time} s, $workers worker(s), $runs executions, $((rate / workers)) per second per worker," \
    "$rate in total (logs: $out/$name.worker*.log)"
  if [ "$statuses" -ne 0 ]; then
    grep -hE 'ERROR|SUMMARY|invariant broken|Test unit written' "$out/$name".worker*.log | head -20 >&2 || true
    failed=1
  fi
}

# replay NAME MAX_LEN SEEDS...: the sanitizer build runs every kept input once, then
# every finding of the search.
replay() {
  local name=$1 max_len=$2 status=0
  local corpus=$out/corpus-$name log=$out/$name.replay.log
  shift 2
  local start
  start=$(date +%s.%N)
  "$out/$name" -runs=0 -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$name-replay-" "$corpus" "$@" >"$log" 2>&1 || status=$?
  local elapsed runs
  elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  runs=$(figure number_of_executed_units "$log")
  mapfile -t found < <(find "$out/findings" -type f -name "$name-*" ! -name "$name-replay-*")
  if [ ${#found[@]} -gt 0 ]; then
    "$out/$name" -timeout=10 "${found[@]}" >"$out/$name.findings.log" 2>&1 || true
  fi
  local findings
  findings=$(find "$out/findings" -type f -name "$name-*" | wc -l)
  echo "replay $name (ASan, UBSan): ${runs:-?} inputs in ${elapsed} s," \
    "$(awk -v n="${runs:-0}" -v t="$elapsed" 'BEGIN { printf "%.0f", (t > 0 ? n / t : 0) }') per second," \
    "$findings findings (log: $log)"
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    grep -hE 'ERROR|SUMMARY|invariant broken|Test unit written' "$log" "$out/$name.findings.log" 2>/dev/null \
      | head -20 >&2 || true
    failed=1
    return
  fi
  # The workers write every input that added coverage, reduced ones beside the first:
  # the throughput build keeps the least set with the same coverage.
  rm -rf "$corpus.merged"
  mkdir -p "$corpus.merged"
  if "$fast/$name" -merge=1 -max_len="$max_len" -timeout=10 "$corpus.merged" "$corpus" >"$out/$name.merge.log" 2>&1; then
    rm -rf "$corpus"
    mv "$corpus.merged" "$corpus"
  fi
}

quarter=$(( (seconds + 3) / 4 ))
# Sessions of at most 2 KiB, about a hundred actions, keep the runs quick. Programs may
# be up to 128 KiB, so that chains of tens of thousands of terms fit (the program seeds
# in fuzz/corpus-program hold such chains).
search entry_fuzzer "$seconds" 2048 fuzz/corpus
search table_fuzzer "$quarter" 8192 fuzz/corpus-table
search program_fuzzer "$quarter" 131072 fuzz/corpus-program tests/vela_host/programs examples
replay entry_fuzzer 2048 fuzz/corpus
replay table_fuzzer 8192 fuzz/corpus-table
replay program_fuzzer 131072 fuzz/corpus-program tests/vela_host/programs examples
exit "$failed"
