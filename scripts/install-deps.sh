#!/usr/bin/env bash
# Installs the toolchains and libraries the builds need, when they are missing.
# Safe to run twice: it only calls apt-get when a package is absent.
set -euo pipefail

packages=(g++-multilib g++-mingw-w64-i686 wine wine32:i386 libgtest-dev:i386 clang libclang-rt-14-dev valgrind libc6-dbg:i386 binutils-mingw-w64-i686 cmake ninja-build libshp-dev:i386 libncurses-dev:i386 shapelib python3 python3-dbf tmux wine32-tools libwine-dev:i386 make xz-utils git)
# libc6-dbg:i386: valgrind needs the symbols of the i386 dynamic loader to run 32-bit programs.
# wine32-tools, libwine-dev:i386: wineg++ -m32, for vela-host on the DLL (winelib).
# make, xz-utils, git: the Harbour build (scripts/harbour-build.sh), from the archive or a clone.

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# The multilib C++ runtime for clang -m32 (asan32) comes with g++-multilib; i386 libstdc++ too.
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
