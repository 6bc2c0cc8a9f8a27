#!/usr/bin/env bash
# The Harbour package's headless tests: each program of harbour/tests is built with
# scripts/hbmk2.sh under build/harbour/tests, run with the std terminal driver and
# standard input at its end, under a time limit. A test prints its checks and
# "N passed, N failed" on standard error. Then the examples, the differential test
# against vela-host and the tmux test of try.sh --harbour. Needs build/linux32
# (vela50.so, vela-host, the sample table).
#   bash scripts/harbour-tests.sh          # i386 Linux, on build/linux32/vela50.so
#   bash scripts/harbour-tests.sh --win    # the same programs built for Windows, run
#                                          # under Wine on build/win32/vela50.dll
# With --win the work is build/harbour/tests-win, Wine runs in the project's prefix
# (build/wineprefix unless WINEPREFIX is set; a persistent wineserver, as scripts/test.sh
# starts, saves ~2 s a start), the tmux test is left out (the Windows console driver's
# keys are unreliable in a terminal under Wine) and the zip's demo is tested instead,
# headless, on the files unpacked from the zip (scripts/harbour-demo-test.py).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
win=()
work="$root/build/harbour/tests"
module="$root/build/linux32/vela50.so"
limit="${VELA_HARBOUR_TIMEOUT:-30}"
if [ "${1:-}" = --win ]; then
  win=(--win)
  work="$root/build/harbour/tests-win"
  module="$root/build/win32/vela50.dll"
  limit="${VELA_HARBOUR_TIMEOUT:-60}"
  source "$root/scripts/wine-prefix.sh"
fi
# How a built program of the work folder runs: itself, or its .exe under Wine.
runner=()
exe=
[ ${#win[@]} -eq 0 ] || { runner=(wine); exe=.exe; }
bash "$root/scripts/harbour-build.sh" ${win[@]+"${win[@]}"} >/dev/null
rm -rf "$work"
mkdir -p "$work"
cp "$module" "$root/build/linux32/sample/customers.dbf" "$work/"
cp "$root"/harbour/tests/*.prg "$work/"
passed=0
failed=0
for source in "$root"/harbour/tests/*.prg; do
  name="$(basename "$source" .prg)"
  case "$name" in testlib|example_output) continue ;; esac
  if ! bash "$root/scripts/hbmk2.sh" ${win[@]+"${win[@]}"} "$work/$name.prg" "$work/testlib.prg" -gtstd >"$work/$name.build" 2>&1; then
    cat "$work/$name.build"
    echo "harbour $name: build FAILED"
    failed=$((failed + 1))
    continue
  fi
  if (cd "$work" && timeout "$limit" ${runner[@]+"${runner[@]}"} "./$name$exe" </dev/null >"$work/$name.screen" 2>"$work/$name.result"); then
    passed=$((passed + 1))
    tail -n 1 "$work/$name.result"
  else
    status=$?
    cat "$work/$name.result"
    echo "harbour $name: FAILED (status $status)"
    failed=$((failed + 1))
  fi
done
# The examples: what each prints must be what the same example prints under vela-host
# (examples/NAME.out), blanks squeezed; harbour/examples/NAME.out where the hosts
# rightly differ (an about box is an Alert() on screen here, an error's description
# has no program line).
squeeze() { tr -d '\r\032' <"$1" | sed 's/[[:space:]]\+/ /g; s/^ //; s/ $//' | grep -av '^$' || true; }
for source in "$root"/harbour/examples/*.prg; do
  name="$(basename "$source" .prg)"
  [ "$name" = vela-demo ] && continue
  cp "$source" "$work/example_$name.prg"
  want="$root/harbour/examples/$name.out"
  [ -f "$want" ] || want="$root/examples/$name.out"
  if bash "$root/scripts/hbmk2.sh" ${win[@]+"${win[@]}"} "$work/example_$name.prg" "$work/example_output.prg" -gtstd >"$work/example_$name.build" 2>&1 \
    && (cd "$work" && timeout "$limit" ${runner[@]+"${runner[@]}"} "./example_$name$exe" </dev/null >"$work/example_$name.screen" 2>&1) \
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
if python3 "$root/scripts/harbour-differential.py" "$work" ${win[@]+"${win[@]}"}; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
if [ ${#win[@]} -eq 0 ]; then
  # The terminal browse of try.sh --harbour, in tmux.
  if bash "$root/scripts/harbour-tmux-test.sh"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
else
  # The zip (checked as it is made), and its demo run from the files unpacked from it.
  if bash "$root/scripts/dist.sh" "$work/dist" >"$work/dist.log" 2>&1 \
    && python3 "$root/scripts/harbour-demo-test.py" "$work" "$work"/dist/vela50-*.zip; then
    passed=$((passed + 1))
  else
    cat "$work/dist.log"
    failed=$((failed + 1))
  fi
fi
label=harbour
[ ${#win[@]} -eq 0 ] || label=harbour-win
echo "$label: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
