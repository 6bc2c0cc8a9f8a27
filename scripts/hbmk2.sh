#!/usr/bin/env bash
# Builds a Harbour program with the Vela package, beside PROGRAM.prg, as hbmk2 does:
#   bash scripts/hbmk2.sh PROGRAM.prg [hbmk2 options]         (-gtstd, -gttrm, -o...)
#   bash scripts/hbmk2.sh --win PROGRAM.prg [hbmk2 options]   (PROGRAM.exe; -gtwin, -gtstd)
#   bash scripts/hbmk2.sh [--win] --hbc FILE.hbc PROGRAM.prg ...   (another vela.hbc: the
#                                                                  zip's, of sources)
# i386 Linux, or with --win an i686 Windows console program (MinGW-w64). Builds Harbour
# (scripts/harbour-build.sh) and the package's library (harbour/vela.hbp, into
# build/harbour/lib/linux or lib/win) first when they are missing or older.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
platform=()
build_flag=
plat=linux
if [ "${1:-}" = --win ]; then
  shift
  # Harbour's Windows tree is cross-built beside the Linux one; hbmk2 stays the Linux one.
  export HB_CCPREFIX=i686-w64-mingw32-
  platform=(-plat=win -comp=mingw -cpu=x86)
  build_flag=--win
  plat=win
fi
hbc="$root/harbour/vela.hbc"
if [ "${1:-}" = --hbc ]; then
  hbc="$(realpath "$2")"
  shift 2
fi
if [ $# -lt 1 ]; then
  echo "usage: bash scripts/hbmk2.sh [--win] PROGRAM.prg [hbmk2 options]" >&2
  exit 2
fi
tree="$(bash "$root/scripts/harbour-build.sh" $build_flag)"
hbmk2="$tree/bin/linux/gcc/hbmk2"
# The package's library, for the repository's vela.hbc: incremental, so it is rebuilt
# only when a source changed.
if [ "$hbc" = "$root/harbour/vela.hbc" ]; then
  lib="$root/build/harbour/lib/$plat"
  mkdir -p "$lib"
  log="$lib/vela.log"
  (cd "$root/harbour" && HB_INC_CTW="$tree/contrib/hbct" "$hbmk2" "${platform[@]}" -q0 vela.hbp \
    -o"$lib/vela" -workdir="$root/build/harbour/obj/$plat") >"$log" 2>&1 \
    || { cat "$log" >&2; echo "hbmk2.sh: the package's library did not build" >&2; exit 1; }
fi
program="$1"
shift
dir="$(cd "$(dirname "$program")" && pwd)"
name="$(basename "$program" .prg)"
cd "$dir"
# hbmk2 takes a word that starts with / as a switch when it builds for Windows: files
# are named relative to the program's folder.
args=()
for arg in "$@"; do
  if [ "$plat" = win ] && [[ $arg = /* ]] && [ -e "$arg" ]; then arg="$(realpath --relative-to=. "$arg")"; fi
  args+=("$arg")
done
exec "$hbmk2" "${platform[@]}" -q0 "$name.prg" "$(realpath --relative-to=. "$hbc")" \
  -o"$name" ${args[@]+"${args[@]}"}
