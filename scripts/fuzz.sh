#!/usr/bin/env bash
# Builds the libFuzzer target (preset fuzz32: clang -m32, ASan and UBSan) and runs it for
# SECONDS seconds (default 120) from the seeds in fuzz/corpus. Inputs that add coverage
# are kept in build/fuzz32/corpus; a finding is written to build/fuzz32/findings and
# makes the script fail. Prints the executions per second and in total.
#   bash scripts/fuzz.sh 1800            # half an hour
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
mkdir -p "$out/corpus" "$out/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
log=$out/fuzz.log
status=0
# Inputs of at most 2 KiB: sessions of about a hundred actions, which keep the runs quick.
"$out/entry_fuzzer" -max_total_time="$seconds" -max_len=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/findings/" "$@" "$out/corpus" fuzz/corpus >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
findings=$(find "$out/findings" -type f | wc -l)
echo "fuzz: ${seconds} s, ${runs:-?} executions, ${rate:-?} per second, $findings findings (log: $log)"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -E 'ERROR|SUMMARY|invariant broken|Test unit written' "$log" | head -20 >&2 || true
  exit 1
fi
