#!/usr/bin/env bash
# Every test: checks that the folders of src/ keep their layers, installs what is missing, builds
# natively (plain, with ASan+UBSan and with ThreadSanitizer for the threaded parts) and for
# Windows, runs the native tests, reads every fixture, fuzz seed and benchmark file through the
# sanitizer build, makes a short fuzz run of every target and runs the Windows test program
# under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}

step() { printf '\n=== %s\n' "$*"; }

step "the folders of src/ in their layers"
python3 scripts/check-layers.py

step "dependencies"
scripts/install-deps.sh
winlibs=$(scripts/build-win-libs.sh | tail -1)

build() { # folder cmake-args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -Wno-dev -DSONVIRA_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

step "native build and tests"
build build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/native --output-on-failure

step "native build and tests with AddressSanitizer and UndefinedBehaviorSanitizer"
build build/asan -DCMAKE_BUILD_TYPE=Debug -DSONVIRA_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/asan --output-on-failure

step "every fixture, seed and benchmark file through the tag chain with the sanitizers"
# The committed fixtures and fuzz seeds, the generated real files with covers, and the benchmark's
# corpus (made by the native build's sonvira-bench on the first run), each read once.
fuzz/make-seeds.sh build/fuzz/seeds
build/native/bench/sonvira-bench --list >build/asan/bench-files.txt
{ find tests/fixtures fuzz/corpus build/fuzz/seeds -type f ! -name '.made-*'; cat build/asan/bench-files.txt; } |
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 xargs -d '\n' build/asan/tools/sonvira-tags >/dev/null
echo "$(find tests/fixtures fuzz/corpus build/fuzz/seeds -type f ! -name '.made-*' | wc -l) fixtures and seeds," \
  "$(wc -l <build/asan/bench-files.txt) benchmark files read"

step "the passes and the plug-in's threads under ThreadSanitizer"
build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVIRA_TSAN=ON
# Histories and pages are written with fsync: a memory file system keeps a thousand passes quick.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/tests/sonvira_tests \
  --gtest_filter='Plugin*:TransferWorker*:TransferPasses*:SongWindow*:EndToEnd*:LogFile*'
unset TMPDIR

step "fuzz smoke run"
if compgen -G "fuzz/*Fuzz.cpp" >/dev/null; then scripts/fuzz.sh 5; fi

step "Windows build and tests under Wine"
build build/win -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DSONVIRA_WIN_LIBS="$winlibs"
scripts/wine-env.sh ctest --test-dir build/win --output-on-failure

step "all tests passed"
