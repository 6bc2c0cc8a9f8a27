#!/usr/bin/env bash
# Compares the two builds input by input: the differential runner (preset winelib,
# build/winelib/differential) holds each Linux module and its DLL in one process and
# drives both with the same session input through two emulated hosts, for two pairs:
# vela50_faults.so against vela50_faults.dll (with the library's fault actions) and
# vela50.so against vela50.dll (without them). It runs the session corpus (fuzz/corpus,
# and the fuzzer's kept inputs in build/fuzz32/corpus-entry_fuzzer when there are any)
# and COUNT inputs of its seeded generator (default 4000) in WORKERS processes (default
# 2), and prints the seed, the inputs of each pair, inputs per second and every finding.
# VELA_DIFF_SEED sets the seed, so that a campaign can be run again. A finding prints the
# input, the action and the first differing line of both hosts, and its input is saved
# in build/winelib/differential-findings; given files, the script replays just those.
# Exits non-zero when there is a finding or a runner fails.
#   bash scripts/differential.sh                    # what CI runs
#   bash scripts/differential.sh 1000000 -w 8       # a campaign
#   bash scripts/differential.sh build/winelib/differential-findings/faults-0123abcd
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

count=4000 workers=2 seen_count=0
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    -w) workers=${2:?-w needs a number}; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *[!0-9]*|'') files+=("$1"); shift ;;
    *) if [ "$seen_count" = 0 ]; then count=$1; seen_count=1; else files+=("$1"); fi; shift ;;
  esac
done
[ "$workers" -ge 1 ] || { echo "differential: WORKERS must be at least 1" >&2; exit 2; }

bash scripts/install-deps.sh
cmake --preset winelib >/dev/null
cmake --build --preset winelib --target differential

# One wineserver for all the workers, unless one of this prefix is running already.
source scripts/wine-prefix.sh
trap stop_wineserver EXIT
start_wineserver

out=build/winelib
findings=$out/differential-findings
mkdir -p "$findings"
if [ ${#files[@]} -gt 0 ]; then
  inputs=("${files[@]}")
  [ "$seen_count" = 1 ] || count=0
else
  inputs=(fuzz/corpus)
  [ -d build/fuzz32/corpus-entry_fuzzer ] && inputs+=(build/fuzz32/corpus-entry_fuzzer)
fi
seed=${VELA_DIFF_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "differential: seed $seed (VELA_DIFF_SEED=$seed repeats it), $count generated inputs, $workers worker(s)," \
  "corpus ${inputs[*]}"

start=$(date +%s.%N)
pids=()
for ((i = 0; i < workers; i++)); do
  wine "$out/differential.exe.so" --seed "$seed" --count "$count" --workers "$workers" --worker "$i" \
    --findings "$findings" "${inputs[@]}" >"$out/differential.worker$i.log" 2>&1 &
  pids+=("$!")
done
failed=0
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  log=$out/differential.worker$i.log
  grep -A2 '^finding' "$log" || true
  if [ "$status" -ne 0 ] && ! grep -q '^tally' "$log"; then
    # The process went down: its input at the time is a finding too.
    echo "differential: worker $i failed (status $status); its last lines:" >&2
    tail -5 "$log" >&2
    current=$findings/worker-$i.current
    if [ -f "$current" ]; then
      saved=$findings/crash-$(sha1sum "$current" | cut -c1-16)
      mv "$current" "$saved"
      echo "differential: the input it was running is saved as $saved" >&2
    fi
  fi
  [ "$status" -eq 0 ] || failed=1
done
elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')

# tally worker I corpus C generated G seconds S faults N F product N F
cat "$out"/differential.worker*.log | awk -v elapsed="$elapsed" '
  /^tally/ { corpus += $5; generated += $7; fi += $11; ff += $12; pi += $14; pf += $15 }
  END {
    total = corpus + generated
    printf "differential: %d inputs (%d corpus, %d generated) in %s s, %.0f inputs per second\n", total, corpus, generated, elapsed, (elapsed > 0 ? total / elapsed : 0)
    printf "differential: faults pair (vela50_faults.so, vela50_faults.dll): %d inputs, %d findings\n", fi, ff
    printf "differential: product pair (vela50.so, vela50.dll): %d inputs, %d findings\n", pi, pf
  }'
[ "$failed" -eq 0 ] || echo "differential: findings are in $findings (replay: bash scripts/differential.sh FILE)" >&2
exit "$failed"
