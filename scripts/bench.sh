#!/usr/bin/env bash
# The benchmarks, each side by side with its peer (Release build in build/bench):
#  - sonvira-bench: a generated corpus read by the file part of the tag chain and by TagLib,
#    files per second and bytes read per file (the corpus is made on the first run, in
#    build/bench/bench-corpus). Arguments go to it: --repeat N, --regenerate, --only sonvira|taglib.
#  - sonvira-process-bench: sonvira-tags (JSON included) and taglib-tags, TagLib's peer printing
#    the same JSON, as whole processes over the same corpus: the figure a user sees.
#  - sonvira-template-bench: the template engine and Jinja2 on the same page and songs.
#  - sonvira-publish-bench: check timer to Local Save page in place, the plug-in in the simulated
#    player (no peer; beside the 50 ms target).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j "${JOBS:-$(nproc)}" --target sonvira-bench sonvira-process-bench \
  sonvira-template-bench sonvira-publish-bench
build/bench/bench/sonvira-bench "$@"
echo
build/bench/bench/sonvira-process-bench
echo
build/bench/bench/sonvira-template-bench
echo
build/bench/bench/sonvira-publish-bench
