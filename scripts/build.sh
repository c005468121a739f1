#!/usr/bin/env bash
# Builds the product: gen_Sonvira.dll for 32-bit Windows, laid out in out/Winamp/Plugins/
# as it is installed below the player's folder, and the setup program out/Sonvira-Setup-<version>.exe;
# then the native tools, and runs the plug-in inside the simulated player (sonvira-host's demo in
# out/demo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
winlibs=$(scripts/build-win-libs.sh | tail -1)
cmake -S . -B build/win -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DSONVIRA_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DSONVIRA_WIN_LIBS="$winlibs" >/dev/null
cmake --build build/win -j "$(nproc)" --target gen_Sonvira sonvira-setup

plugins=out/Winamp/Plugins
rm -rf "$plugins"
mkdir -p "$plugins"
cp build/win/src/gen_Sonvira.dll "$plugins/"
cp -r dist/Plugins/Sonvira "$plugins/"
echo "Installed layout: $root/$plugins"
find "$plugins" -type f | sort
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win/CMakeCache.txt)
rm -f out/Sonvira-Setup-*.exe
cp "build/win/dist/installer/Sonvira-Setup-$version.exe" out/
echo "Setup program: $root/out/Sonvira-Setup-$version.exe"

# The native tools, and the plug-in at work: the demo publishes out/demo/out/index.html.
cmake -S . -B build/native -G Ninja -Wno-dev >/dev/null
cmake --build build/native -j "$(nproc)" --target sonvira-host sonvira-tags sonvira-render
(cd out && "$root/build/native/tools/sonvira-host")
