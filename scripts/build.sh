#!/usr/bin/env bash
# Builds the product: gen_Sonvira.dll for 32-bit Windows, laid out in out/Winamp/Plugins/
# as it is installed below the player's folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
winlibs=$(scripts/build-win-libs.sh | tail -1)
cmake -S . -B build/win -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DSONVIRA_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DSONVIRA_WIN_LIBS="$winlibs" >/dev/null
cmake --build build/win -j "$(nproc)" --target gen_Sonvira

plugins=out/Winamp/Plugins
rm -rf "$plugins"
mkdir -p "$plugins"
cp build/win/src/gen_Sonvira.dll "$plugins/"
cp -r dist/Plugins/Sonvira "$plugins/"
echo "Installed layout: $root/$plugins"
find "$plugins" -type f | sort
