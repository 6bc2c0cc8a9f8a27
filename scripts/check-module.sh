#!/usr/bin/env bash
# Checks the module's interface: it exports DispatchAPI alone (decorated @DispatchAPI@4 in
# the DLL) and the DLL imports only KERNEL32.dll and msvcrt.dll.
set -euo pipefail
module=$1
fail() { echo "check-module: $*" >&2; exit 1; }

case "$module" in
*.dll)
  dump=$(i686-w64-mingw32-objdump -p "$module")
  exports=$(printf '%s\n' "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /^[ \t]*\[/{print $NF; next} on{on=0}')
  [ "$exports" = "@DispatchAPI@4" ] || fail "exports are '$exports', expected @DispatchAPI@4"
  imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/{print $3}' | sort -u | tr '\n' ' ')
  [ "$imports" = "KERNEL32.dll msvcrt.dll " ] || fail "imports are '$imports'"
  echo "exports: $exports; imports: $imports"
  ;;
*.so)
  exports=$(nm -D --defined-only "$module" | awk '$2 ~ /^[TtDdBbRrWwVv]$/ {print $3}' | sort -u | tr '\n' ' ')
  [ "$exports" = "DispatchAPI " ] || fail "exports are '$exports', expected DispatchAPI"
  file -L "$module" 2>/dev/null | grep -q 'ELF 32-bit' || readelf -h "$module" | grep -q 'ELF32' \
    || fail "not a 32-bit ELF object"
  echo "exports: $exports"
  ;;
*) fail "unknown module kind: $module" ;;
esac
