#!/usr/bin/env bash
# Builds Harbour 3.2 (the pinned commit) for i386 Linux into build/harbour, once:
# again only when the tree is missing or the pinned commit changes. With --win it also
# cross-builds it for i686 Windows (MinGW-w64) in the same tree, once. Prints the
# tree's path.
#   bash scripts/harbour-build.sh [--win] The source comes from ../shared/harbour beside the work tree, or
# from the public repository at the same commit where that folder is absent.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
commit=6df4c08b98c808904e0c19effbc09523af010ed6
archive="$root/../shared/harbour/harbour-core-${commit:0:8}.tar.xz"
top="$root/build/harbour"
tree="$top/core"
stamp="$top/built-$commit"
jobs="${HARBOUR_JOBS:-$(nproc)}"
win=0
[ "${1:-}" = --win ] && win=1

# The same switches for both platforms: i386, static, with the bundled zlib and pcre.
# Without the HB_WITH_*=no switches the build finds 64-bit system libraries and fails
# to link the 32-bit programs.
switches=(HB_USER_CFLAGS=-m32 HB_USER_LDFLAGS=-m32 HB_USER_DFLAGS=-m32
  HB_BUILD_CONTRIBS=no HB_BUILD_DYN=no HB_WITH_ZLIB=local HB_WITH_PCRE=local
  HB_WITH_CURSES=no HB_WITH_SLANG=no HB_WITH_X11=no HB_WITH_GPM=no)
win_switches=(HB_PLATFORM=win HB_COMPILER=mingw HB_CPU=x86 HB_CCPREFIX=i686-w64-mingw32-)

# Windows, cross-built after the Linux tree with its compiler as the host tools; hbct
# beside it, as on Linux.
build_win() {
  local stamp_win="$top/built-win-$commit" log="$top/build-win.log"
  [ -f "$stamp_win" ] && [ -f "$tree/lib/win/mingw/libhbct.a" ] && return 0
  (cd "$tree" && nice make -j"$jobs" "${switches[@]}" "${win_switches[@]}" \
    HB_HOST_BIN="$tree/bin/linux/gcc") >"$log" 2>&1 \
    || { tail -n 40 "$log" >&2; echo "harbour-build: the Windows make failed, see $log" >&2; exit 1; }
  (cd "$tree" && HB_CCPREFIX=i686-w64-mingw32- bin/linux/gcc/hbmk2 -plat=win -comp=mingw -cpu=x86 \
    -jobs="$jobs" -q0 contrib/hbct/hbct.hbp -olib/win/mingw/hbct) >>"$log" 2>&1 \
    || { tail -n 40 "$log" >&2; echo "harbour-build: the Windows hbct failed, see $log" >&2; exit 1; }
  touch "$stamp_win"
}

if [ -f "$stamp" ] && [ -x "$tree/bin/linux/gcc/hbmk2" ]; then
  [ "$win" = 0 ] || build_win
  echo "$tree"
  exit 0
fi

# Only the tree and its stamps go: build/harbour also holds the package's library and
# the tests' programs.
rm -rf "$tree" "$top"/built-* "$top/unpack"
mkdir -p "$top/unpack"
if [ -f "$archive" ]; then
  tar -xJf "$archive" -C "$top/unpack" >&2
  mv "$(find "$top/unpack" -mindepth 1 -maxdepth 1 -type d | head -n1)" "$tree"
  rmdir "$top/unpack"
else
  rmdir "$top/unpack"
  git clone -q https://github.com/harbour/core "$tree" >&2
  git -C "$tree" checkout -q "$commit" >&2
fi

(cd "$tree" && nice make -j"$jobs" "${switches[@]}") >"$top/build.log" 2>&1 \
  || { tail -n 40 "$top/build.log" >&2; echo "harbour-build: make failed, see $top/build.log" >&2; exit 1; }
# The window layer of hbct keeps the library's window over a browse that repaints.
(cd "$tree" && bin/linux/gcc/hbmk2 -cflag=-m32 -ldflag=-m32 -jobs="$jobs" -q0 \
  contrib/hbct/hbct.hbp -olib/linux/gcc/hbct) >>"$top/build.log" 2>&1 \
  || { tail -n 40 "$top/build.log" >&2; echo "harbour-build: hbct failed, see $top/build.log" >&2; exit 1; }
touch "$stamp"
[ "$win" = 0 ] || build_win
echo "$tree"
