#!/usr/bin/env bash
# Builds everything and runs every test, in this order: linux32 natively, win32 under
# Wine against the real DLL, each with its fault sweep and (linux32) its soak; winelib,
# the try-it program on the DLL (its golden programs, the examples and a terminal
# browse); asan32 as linux32, with AddressSanitizer and UBSan; the linux32 suite under
# valgrind memcheck; the Harbour package on vela50.so (Harbour built once into
# build/harbour, then its headless tests) and on vela50.dll (Harbour cross-built for
# Windows beside it, the same tests under Wine); the fuzzer for a bounded time
# (VELA_FUZZ_SECONDS, default 120); and the differential run, each Linux module against
# its DLL on the session corpus and a few thousand generated inputs
# (scripts/differential.sh).
# Installs the toolchains first when they are missing. Prints the seconds each step took.
# Give step names to run only those:
#   bash scripts/test.sh linux32 valgrind
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(linux32 win32 winelib asan32 valgrind harbour harbour-win fuzz differential)

export WINEPREFIX=$PWD/build/wineprefix
source scripts/wine-prefix.sh
step_running=
cleanup() {
  local status=$?
  if [ -n "$step_running" ] && [ "$status" != 0 ]; then
    echo "=== $step_running failed after $((SECONDS - started)) s"
  fi
  stop_wineserver
}
trap cleanup EXIT

run_preset() {
  local preset=$1
  if [[ $preset = win32 || $preset = winelib ]]; then start_wineserver; fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  # The tallies of the fault sweep and the soak, as the tests printed them.
  grep -hE '^(fault sweep|soak)( total)?:' "build/$preset/Testing/Temporary/LastTest.log" || true
}

# The linux32 suite, fault sweep included, under memcheck; the soak with a shorter session.
run_valgrind() {
  [ -x build/linux32/vela_tests ] || { cmake --preset linux32 >/dev/null; cmake --build --preset linux32; }
  local log=build/linux32/valgrind.log status=0
  VELA_SOAK_EVENTS=20000 valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --suppressions=scripts/valgrind.supp --log-file="$log" \
    build/linux32/vela_tests --gtest_brief=1 || status=$?
  [ "$status" -eq 0 ] || cat "$log"
  grep -E 'ERROR SUMMARY|definitely lost' "$log" | sed 's/^==[0-9]*== /valgrind: /'
  return "$status"
}

# The Harbour package: Harbour built when missing, then its headless tests on linux32's
# module and sample table.
run_harbour() {
  [ -f build/linux32/sample/customers.dbf ] || { cmake --preset linux32 >/dev/null; cmake --build --preset linux32; }
  bash scripts/harbour-tests.sh
}

# The same Harbour tests built for Windows, under Wine on win32's vela50.dll.
run_harbour_win() {
  [ -f build/linux32/sample/customers.dbf ] || { cmake --preset linux32 >/dev/null; cmake --build --preset linux32; }
  [ -f build/win32/vela50.dll ] || { cmake --preset win32 >/dev/null; cmake --build --preset win32 --target vela50; }
  start_wineserver
  bash scripts/harbour-tests.sh --win
}

run_step() {
  case "$1" in
    linux32|win32|winelib|asan32) run_preset "$1" ;;
    valgrind) run_valgrind ;;
    harbour) run_harbour ;;
    harbour-win) run_harbour_win ;;
    fuzz) bash scripts/fuzz.sh "${VELA_FUZZ_SECONDS:-120}" ;;
    differential) bash scripts/differential.sh ;;
    *) echo "unknown step $1" >&2; exit 2 ;;
  esac
}

# Each step's seconds, printed as it ends and again at the end, so that the time the
# whole run takes in CI stays visible as steps are added.
timings=()
for step in "${steps[@]}"; do
  echo "=== $step"
  started=$SECONDS step_running=$step
  run_step "$step"
  step_running=
  timings+=("$step $((SECONDS - started)) s")
  echo "=== $step took $((SECONDS - started)) s"
done
echo "all passed: ${steps[*]}"
printf '  %s\n' "${timings[@]}" "total $SECONDS s"
