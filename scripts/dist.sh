#!/usr/bin/env bash
# Makes the distribution a host programmer unpacks, build/dist/vela50-<version>.zip:
# vela50.dll (the win32 build, stripped), Vela.doc (the manual as plain text, code page
# 437, CRLF), records.h (the boundary header, for those who write a host), examples/
# (the manual's programs and the sample table they use) and README.txt (from
# docs/zip-README.txt: a quick start and troubleshooting), vela-demo.exe (a Harbour
# console program that browses the sample with the search on) and harbour/ (the Harbour
# package as sources, scripts/harbour-package.sh, from which the demo is built); then
# checks what it made.
# The version is the text VELAVERS() returns.
#   bash scripts/dist.sh            # into build/dist
#   bash scripts/dist.sh FOLDER     # into another folder (the distribution test does)
set -euo pipefail
out=$(realpath -m -- "${1:-build/dist}")
cd "$(dirname "${BASH_SOURCE[0]}")/.."

version=$(sed -n 's/^const char kVersionText\[\] = "\([^"]*\)";$/\1/p' src/functions/status_functions.cpp)
[ -n "$version" ] || { echo "dist.sh: no version text in src/functions/status_functions.cpp" >&2; exit 1; }

# The sample table is written by a Linux program; the DLL comes from the win32 build.
for preset in linux32 win32; do
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
done
cmake --build --preset linux32 --target sample >/dev/null
cmake --build --preset win32 --target vela50 >/dev/null

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
i686-w64-mingw32-strip -o "$stage/vela50.dll" build/win32/vela50.dll
python3 scripts/manual_text.py docs/Vela.md "$stage/Vela.doc"
mkdir "$stage/examples"
cp examples/*.prg build/linux32/sample/customers.dbf "$stage/examples/"
cp src/bridge/records.h "$stage/records.h"
sed "s/@VERSION@/$version/; s/\$/\r/" docs/zip-README.txt > "$stage/README.txt"
bash scripts/harbour-package.sh "$stage"
# The demo, from the zip's own package sources, with the Windows console driver.
demo=build/harbour/demo
rm -rf "$demo"
mkdir -p "$demo"
cp "$stage/harbour/examples/vela-demo.prg" "$demo/"
bash scripts/hbmk2.sh --win --hbc "$stage/harbour/vela.hbc" "$demo/vela-demo.prg" -gtwin -strip >"$demo/build.log" 2>&1 \
  || { cat "$demo/build.log" >&2; echo "dist.sh: vela-demo.exe did not build" >&2; exit 1; }
cp "$demo/vela-demo.exe" "$stage/"

zip="$out/vela50-$version.zip"
mkdir -p "$out"
rm -f "$zip"
# Names in a fixed order and one fixed date, so the same sources give the same zip.
python3 - "$stage" "$zip" <<'PY'
import os, sys, zipfile
stage, target = sys.argv[1], sys.argv[2]
names = sorted(os.path.relpath(os.path.join(folder, f), stage).replace(os.sep, "/")
               for folder, _, files in os.walk(stage) for f in files)
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    for name in names:
        entry = zipfile.ZipInfo(name, date_time=(1996, 11, 1, 0, 0, 0))
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = (0o755 if name.endswith(".exe") else 0o644) << 16
        with open(os.path.join(stage, name), "rb") as f:
            archive.writestr(entry, f.read())
PY
python3 scripts/check_dist.py "$zip"
