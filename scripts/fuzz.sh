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
# Real files with real-size covers beside the small seeds of the repository.
fuzz/make-seeds.sh build/fuzz/seeds

# The longest input a reader target tries: song files are long, so room for real covers and for
# frames past what the reader reads ahead; the chain and ID3v2 the most. The other parsers keep
# libFuzzer's own limit (from the longest seed).
max_len() {
  case $1 in
    TagChain | ID3v2) echo "-max_len=1048576" ;;
    HtmlTemplate | AmazonAnswer) ;;
    *) echo "-max_len=262144" ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for target in "${targets[@]}"; do
  name=${target%Fuzz}
  corpus=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  # New inputs go to the first folder, the working corpus in the build tree; the seeds stay as they are.
  seeds=()
  for folder in fuzz/corpus/"$name" build/fuzz/seeds/"$name"; do [ -d "$folder" ] && seeds+=("$folder"); done
  limit=$(max_len "$name")  # unquoted below: no limit is no argument
  echo "== $target: ${seconds}s ${limit}"
  log=build/fuzz/logs/$name.log
  mkdir -p build/fuzz/logs
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" $limit -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=0 "$corpus" "${seeds[@]}" >"$log" 2>&1 || true
  # The last coverage line, the number of runs and whatever went wrong.
  grep -E '^#[0-9]+' "$log" | tail -1 || true
  grep -E '^(Done [0-9]+ runs|==[0-9]+==ERROR|SUMMARY|artifact)' "$log" || true
  if ls "$findings"/crash-* "$findings"/timeout-* "$findings"/leak-* "$findings"/oom-* >/dev/null 2>&1; then
    echo "$target found a failure: see $findings" >&2
    exit 1
  fi
done
