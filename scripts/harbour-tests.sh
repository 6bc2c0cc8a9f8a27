#!/usr/bin/env bash
# The Harbour package's headless tests: each program of harbour/tests is built with scripts/hbmk2.sh under build/harbour/tests, run with
# the std terminal driver and standard input at its end, under a time limit. A test
# prints its checks and "N passed, N failed" on standard error. Then the differential
# test against vela-host and the tmux test of try.sh --harbour. Needs build/linux32
# (vela50.so, vela-host, the sample table).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build/harbour/tests"
limit="${VELA_HARBOUR_TIMEOUT:-30}"
bash "$root/scripts/harbour-build.sh" >/dev/null
rm -rf "$work"
mkdir -p "$work"
cp "$root/build/linux32/vela50.so" "$root/build/linux32/sample/customers.dbf" "$work/"
cp "$root"/harbour/tests/*.prg "$work/"
passed=0
failed=0
for source in "$root"/harbour/tests/*.prg; do
  name="$(basename "$source" .prg)"
  case "$name" in testlib|example_output) continue ;; esac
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
# The examples: what each prints must be what the same example prints under vela-host
# (examples/NAME.out), blanks squeezed and without the place vela-host puts before an
# error it shows (`NAME.prg:LINE: `; Harbour's error box is the program's own affair);
# harbour/examples/NAME.out where the hosts rightly differ (an about box is an Alert()
# on screen here).
squeeze() {
  tr -d '\r\032' <"$1" | sed -E 's/^[A-Za-z0-9_]+\.prg:[0-9]+: //; s/[[:space:]]+/ /g; s/^ //; s/ $//' | grep -v '^$' || true
}
for source in "$root"/harbour/examples/*.prg; do
  name="$(basename "$source" .prg)"
  [ "$name" = browse ] && continue
  cp "$source" "$work/example_$name.prg"
  want="$root/harbour/examples/$name.out"
  [ -f "$want" ] || want="$root/examples/$name.out"
  if bash "$root/scripts/hbmk2.sh" "$work/example_$name.prg" "$work/example_output.prg" -gtstd >"$work/example_$name.build" 2>&1 \
    && (cd "$work" && timeout "$limit" "./example_$name" </dev/null >"example_$name.screen" 2>&1) \
    && diff <(squeeze "$want") <(squeeze "$work/example_$name.txt") >"$work/example_$name.diff"; then
    passed=$((passed + 1))
    echo "example $name: passed"
  else
    cat "$work/example_$name.build" "$work/example_$name.diff" 2>/dev/null || true
    echo "harbour example $name: FAILED"
    failed=$((failed + 1))
  fi
done

# The differential test: the same scenarios under vela-host and under Harbour's DBFCDX.
if python3 "$root/scripts/harbour-differential.py" "$work"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
# The terminal browse of try.sh --harbour, in tmux.
if bash "$root/scripts/harbour-tmux-test.sh"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
echo "harbour: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
