#!/usr/bin/env bash
# The keystroke benchmark: builds the linux32 preset's module, test module and
# bench/keystroke_bench, then runs each case under callgrind and prints, per typed
# character, the library's own instructions (those inside DispatchAPI, less those
# inside the host's service entry), the host requests and the allocations, beside the
# target. A benchmark, not a test: nothing in the suite runs it.
#   bash scripts/bench.sh            # every case
#   bash scripts/bench.sh A calc     # only these
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh >/dev/null
cmake --preset linux32 >/dev/null
cmake --build --preset linux32 -j6 --target vela50 vela50_faults keystroke_bench >/dev/null

out=build/linux32/bench
mkdir -p "$out"
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(A calc A250 U P)

target_of() {
  case "$1" in
    A) echo 500 ;; calc) echo 650 ;; A250) echo 900 ;; U|P) echo 1100 ;;
  esac
}

printf '%-6s %14s %10s %14s %12s %8s\n' case "instr/char" target "requests/char" "allocs/char" "calls"
for name in "${cases[@]}"; do
  profile=$out/callgrind.$name
  counts=$(valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredKeys*' \
    --compress-strings=no --compress-pos=no --callgrind-out-file="$profile" \
    build/linux32/keystroke_bench "$name" 2>"$out/valgrind.$name.log")
  # case NAME: characters C events E requests R typing-requests T ... allocations M ...
  read -r characters events typing allocations < <(awk '{for (i = 1; i < NF; i++) v[$i] = $(i + 1);
    print v["characters"], v["events"], v["typing-requests"], v["allocations"]}' <<<"$counts")
  read -r calls own < <(/usr/bin/python3 bench/callgrind_own.py "$profile")
  [ "$calls" -eq "$events" ] || echo "bench: $name: $calls calls of DispatchAPI for $events events" >&2
  awk -v n="$name" -v own="$own" -v c="$characters" -v t="$(target_of "$name")" -v r="$typing" \
    -v m="$allocations" -v calls="$calls" \
    'BEGIN { printf "%-6s %14.0f %10d %14.2f %12.2f %8d\n", n, own / c, t, r / c, m / c, calls }'
done
echo "instr/char: the library's own instructions per typed character (Ctrl+Y included), callgrind"
echo "requests/char: host requests of the typed characters; allocs/char: memory requests and handles"
