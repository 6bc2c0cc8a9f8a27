#!/usr/bin/env bash
# Builds everything and runs every test on the three presets: linux32 natively, win32
# under Wine against the real DLL, asan32 with AddressSanitizer and UBSan. Installs the
# toolchains first when they are missing. Give preset names to run only those.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(linux32 win32 asan32)

export WINEPREFIX=$PWD/build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
started_wineserver=0
cleanup() { if [ "$started_wineserver" = 1 ]; then wineserver -k 2>/dev/null || true; fi; }
trap cleanup EXIT

for preset in "${presets[@]}"; do
  echo "=== $preset"
  if [ "$preset" = win32 ] && [ "$started_wineserver" = 0 ]; then
    mkdir -p "$WINEPREFIX"
    # One persistent wineserver for the whole run: every Wine start then takes ~2 s.
    wineserver -p && started_wineserver=1
    wineboot -i >/dev/null 2>&1 || true
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "all tests passed: ${presets[*]}"
