#!/usr/bin/env bash
# Builds the two modules, vela50.dll (32-bit Windows) and vela50.so (Linux i386), and
# prints where they are. Installs the toolchains first when they are missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh
for preset in linux32 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target vela50
done
echo "built:"
for module in build/win32/vela50.dll build/linux32/vela50.so; do
  printf '  %s (%s bytes)\n' "$PWD/$module" "$(stat -c %s "$module")"
done
# The distribution: the DLL with the manual (Vela.doc) and the examples.
bash scripts/dist.sh
