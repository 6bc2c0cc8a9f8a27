#!/usr/bin/env bash
# A benchmark, not a test: keystroke to record under Harbour (DBFCDX, the package's key
# path) on sample tables of 10,000 and 1,000,000 records written by the sample
# generator, beside vela-host's in-memory order on the same sizes (workarea_bench).
#   bash scripts/harbour-bench.sh [COUNT...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 1000000)
work="$root/build/harbour/bench"
mkdir -p "$work"
[ -x "$root/build/linux32/workarea_bench" ] || { cmake --preset linux32 >/dev/null; cmake --build --preset linux32 >/dev/null; }
cp "$root/harbour/bench/keystroke.prg" "$root/build/linux32/vela50.so" "$work/"
bash "$root/scripts/hbmk2.sh" "$work/keystroke.prg" -gtstd >/dev/null
for count in "${counts[@]}"; do
  "$root/build/linux32/sample_writer" "$work/customers_$count.dbf" "$count"
  (cd "$work" && ./keystroke "customers_$count.dbf" </dev/null 2>&1 | grep records)
done
echo "vela-host, in-memory order on tables from the same generator:"
"$root/build/linux32/workarea_bench" "${counts[@]}"
