#!/usr/bin/env bash
# Builds the Linux module and the try-it program vela-host, and opens a table in the
# terminal browse: the sample (build/linux32/sample/customers.dbf, written by the
# project's own generator) when no argument is given, else the table (.dbf) or host
# program (.prg) named. Installs the toolchains first when they are missing.
#   bash scripts/try.sh                       # browse the sample; type a name, Esc ends
#   bash scripts/try.sh some/table.dbf        # any dBase III, FoxPro or Visual FoxPro table
#   bash scripts/try.sh build/linux32/sample/customers.prg
#   bash scripts/try.sh --dll [TABLE.dbf|PROGRAM.prg]   # the same on the Windows DLL:
#                                   # vela-host built with winelib loads vela50.dll
#   bash scripts/try.sh --harbour [TABLE.dbf]   # Harbour's dbEdit() over the table (a CDX
#                                   # order on UPPER() of its first character field), the
#                                   # library hosted by the Harbour package (harbour/)
# Without a terminal it runs the program named in batch mode; with no argument it says how
# to run a program so and runs the example; a table named gets vela-host's word on it.
set -euo pipefail
preset=linux32
harbour=0
if [ "${1:-}" = --dll ]; then preset=winelib; shift; fi
if [ "${1:-}" = --harbour ]; then harbour=1; shift; fi
target="" named=0
if [ $# -gt 0 ]; then target=$(realpath -m -- "$1"); named=1; fi
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh
cmake --preset $preset >/dev/null
cmake --build --preset $preset --target vela50 vela-host sample >/dev/null
if [ $preset = winelib ]; then
  # A winelib program: wine starts it (in the project's prefix), and it loads vela50.dll.
  program=(bash scripts/wine-run.sh build/winelib/vela-host.exe.so)
else
  program=(build/linux32/vela-host)
fi
[ -n "$target" ] || target=$PWD/build/$preset/sample/customers.dbf

if [ $harbour = 1 ]; then
  # The try program built with the package under build/harbour/try, vela50.so beside it.
  mkdir -p build/harbour/try
  cp harbour/examples/vela-demo.prg build/linux32/vela50.so build/harbour/try/
  bash scripts/hbmk2.sh build/harbour/try/vela-demo.prg -gttrm >/dev/null
  if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "The Harbour browse needs a terminal: bash scripts/try.sh --harbour [TABLE.dbf]"
    exit 1
  fi
  exec build/harbour/try/vela-demo "$target" "$PWD/build/harbour/try/"
fi

if [ ! -t 0 ] || [ ! -t 1 ]; then
  example=build/$preset/sample/customers.prg
  case "$target" in *.prg|*.PRG) exec "${program[@]}" --batch "$target" ;; esac
  # A table named: vela-host says what is wrong with it, or that the browse needs a terminal.
  [ "$named" = 0 ] || exec "${program[@]}" "$target"
  echo "vela-host needs a terminal for the browse. Without one, run a host program in batch mode:"
  echo "  ${program[*]} --batch $example"
  echo "Here is that run (printed in your locale's character set):"
  "${program[@]}" --batch "$example"
  exit
fi
exec "${program[@]}" "$target"
