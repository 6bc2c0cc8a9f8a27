#!/usr/bin/env bash
# Builds a Harbour program with the Vela package, beside PROGRAM.prg, as hbmk2 does:
#   bash scripts/hbmk2.sh PROGRAM.prg [hbmk2 options]    (-gtstd, -gttrm, -o...)
# i386 Linux. Builds Harbour (scripts/harbour-build.sh) and the package's library
# (harbour/vela.hbp, into build/harbour/lib) first when they are missing or older.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: bash scripts/hbmk2.sh PROGRAM.prg [hbmk2 options]" >&2
  exit 2
fi
tree="$(bash "$root/scripts/harbour-build.sh")"
hbmk2="$tree/bin/linux/gcc/hbmk2"
mkdir -p "$root/build/harbour/lib"
# The package's library: incremental, so it is rebuilt only when a source changed.
log="$root/build/harbour/lib/vela.log"
(cd "$root/harbour" && HB_INC_CTW="$tree/contrib/hbct" "$hbmk2" -q0 vela.hbp \
  -o"$root/build/harbour/lib/vela" -workdir="$root/build/harbour/obj") >"$log" 2>&1 \
  || { cat "$log" >&2; echo "hbmk2.sh: the package's library did not build" >&2; exit 1; }
program="$1"
shift
dir="$(cd "$(dirname "$program")" && pwd)"
name="$(basename "$program" .prg)"
cd "$dir"
exec "$hbmk2" -q0 "$name.prg" "$root/harbour/vela.hbc" -o"$dir/$name" "$@"
