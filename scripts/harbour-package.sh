#!/usr/bin/env bash
# Lays out the Harbour package as sources for the zip, in FOLDER/harbour: vela.ch, the
# glue (src/), the examples (examples/, the demo's vela-demo.prg among them), the
# project's headers and sources the glue includes (shared/, in the repository's layout,
# as the compiler lists them) and a vela.hbc that compiles it all in the user's own
# hbmk2 build: a prebuilt library would not link with another compiler's Harbour.
#   bash scripts/harbour-package.sh FOLDER
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1/harbour"
tree="$(bash "$root/scripts/harbour-build.sh")"
mkdir -p "$out/src" "$out/examples" "$out/shared"
cp "$root/harbour/vela.ch" "$out/"
cp "$root"/harbour/examples/*.prg "$out/examples/"
# The package's sources, as vela.hbp lists them; those outside harbour/ go to shared/.
mapfile -t sources < <(sed -n 's/^\([^-#].*\.\(prg\|cpp\)\)$/\1/p' "$root/harbour/vela.hbp")
includes=(-I"$tree/include" -I"$root/src" -I"$root/harbour" -I"$root/tools/vela-host" -I"$root/host"
  -I"$tree/contrib/hbct")
files=()
for source in "${sources[@]}"; do
  files+=("$(cd "$root/harbour" && realpath -m --relative-to="$root" "$source")")
  case "$source" in *.cpp) ;; *) continue ;; esac
  # What the compiler reads for it, less Harbour's and the system's headers.
  while read -r file; do files+=("$(cd "$root/harbour" && realpath -m --relative-to="$root" "$file")"); done < <(
    cd "$root/harbour" && g++ -m32 -std=c++20 -MM "${includes[@]}" "$source" \
      | tr ' \\' '\n\n' | grep -v -e ':$' -e '^$' -e "^$tree/" -e '^/usr/')
done
hbc_sources=()
for file in $(printf '%s\n' "${files[@]}" | sort -u); do
  case "$file" in
    harbour/*) target="${file#harbour/}" ;;
    *) target="shared/$file" ;;
  esac
  mkdir -p "$(dirname "$out/$target")"
  cp "$root/$file" "$out/$target"
  case "$target" in *.prg|*.cpp) hbc_sources+=("$target") ;; esac
done
{
  echo "# The Vela package: hbmk2 app.prg vela.hbc builds a program that loads vela50.dll"
  echo "# (beside the program, or as VelaLoad() names it). It compiles the package's"
  echo "# sources into the program: C++20 (tested with MinGW-w64 12 and gcc 12)."
  echo "description=Vela incremental search for Harbour browses"
  echo "incpaths=. src shared/src shared/host shared/tools/vela-host"
  echo "prgflags=-u+vela.ch"
  echo "hbcs=hbct.hbc"
  echo "cpp=yes"
  echo "{allgcc}cflags=-std=c++20 -fno-exceptions"
  echo "{unix}ldflags=-ldl"
  echo "{allmingw}ldflags=-static"
  echo "{allgcc}libs=stdc++"
  echo "sources=${hbc_sources[*]}"
} | sed 's/$/\r/' >"$out/vela.hbc"
