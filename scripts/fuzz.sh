#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) and runs each one for SECONDS
# (default 5: the smoke run of the test command). Findings land in build/fuzz/findings/<target>/.
# Long runs: scripts/fuzz.sh 600 [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-5}
shift || true

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSONVIRA_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "${JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for target in "${targets[@]}"; do
  name=${target%Fuzz}
  corpus=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $target: ${seconds}s"
  # The working corpus grows in the build tree; the seeds in the repository stay small.
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=0 "$corpus" 2>&1 | grep -E '^(Done [0-9]+ runs|==[0-9]+==ERROR|SUMMARY|artifact)' || true
  if ls "$findings"/crash-* "$findings"/timeout-* "$findings"/leak-* "$findings"/oom-* >/dev/null 2>&1; then
    echo "$target found a failure: see $findings" >&2
    exit 1
  fi
done
