#!/usr/bin/env bash
# The Harbour package's headless tests: each program of harbour/tests is built with scripts/hbmk2.sh under build/harbour/tests, run with
# the std terminal driver and standard input at its end, under a time limit. A test
# prints its checks and "N passed, N failed" on standard error. Then the differential
# test against vela-host and the tmux test of try.sh --harbour. Needs build/linux32
# (vela50.so, vela-host, the sample table).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build/harbour/tests"
limit="${VELA_HARBOUR_TIMEOUT:-60}"
rm -rf "$work"
mkdir -p "$work"
cp "$root/build/linux32/vela50.so" "$root/build/linux32/sample/customers.dbf" "$work/"
cp "$root"/harbour/tests/*.prg "$work/"
passed=0
failed=0
for source in "$root"/harbour/tests/*.prg; do
  name="$(basename "$source" .prg)"
  [ "$name" = testlib ] && continue
  if ! bash "$root/scripts/hbmk2.sh" "$work/$name.prg" "$work/testlib.prg" -gtstd >"$work/$name.build" 2>&1; then
    cat "$work/$name.build"
    echo "harbour $name: build FAILED"
    failed=$((failed + 1))
    continue
  fi
  if (cd "$work" && timeout "$limit" "./$name" </dev/null >"$name.screen" 2>"$name.result"); then
    passed=$((passed + 1))
    tail -n 1 "$work/$name.result"
  else
    cat "$work/$name.result"
    echo "harbour $name: FAILED (status $?)"
    failed=$((failed + 1))
  fi
done
# The differential test: the same scenarios under vela-host and under Harbour's DBFCDX.
if python3 "$root/scripts/harbour-differential.py" "$work"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
# The terminal browse of try.sh --harbour, in tmux.
if bash "$root/scripts/harbour-tmux-test.sh"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
echo "harbour: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
