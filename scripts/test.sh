#!/usr/bin/env bash
# Builds everything and runs every test, in this order: linux32 natively, win32 under
# Wine against the real DLL, each with its fault sweep and (linux32) its soak; winelib,
# the try-it program on the DLL (its golden programs, the examples and a terminal
# browse); asan32 as linux32, with AddressSanitizer and UBSan; the linux32 suite under
# valgrind memcheck; the fuzzer for a bounded time (VELA_FUZZ_SECONDS, default 120); and
# the differential run, each Linux module against its DLL on the session corpus and a
# few thousand generated inputs (scripts/differential.sh).
# Installs the toolchains first when they are missing. Give step names to run only those:
#   bash scripts/test.sh linux32 valgrind
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(linux32 win32 winelib asan32 valgrind fuzz differential)

export WINEPREFIX=$PWD/build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
started_wineserver=0
cleanup() { if [ "$started_wineserver" = 1 ]; then wineserver -k 2>/dev/null || true; fi; }
trap cleanup EXIT

run_preset() {
  local preset=$1
  if [[ $preset = win32 || $preset = winelib ]] && [ "$started_wineserver" = 0 ]; then
    mkdir -p "$WINEPREFIX"
    # One persistent wineserver for the whole run: every Wine start then takes ~2 s.
    wineserver -p && started_wineserver=1
    wineboot -i >/dev/null 2>&1 || true
  fi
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

for step in "${steps[@]}"; do
  echo "=== $step"
  case "$step" in
    linux32|win32|winelib|asan32) run_preset "$step" ;;
    valgrind) run_valgrind ;;
    fuzz) bash scripts/fuzz.sh "${VELA_FUZZ_SECONDS:-120}" ;;
    differential) bash scripts/differential.sh ;;
    *) echo "unknown step $step" >&2; exit 2 ;;
  esac
done
echo "all passed: ${steps[*]}"
