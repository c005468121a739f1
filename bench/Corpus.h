#pragma once
// The files the benchmark reads: a few dozen real encodes and hand-built headers, multiplied
// into many files by giving each copy its own tags or tag texts.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct TCorpusFile {
  std::string Path;  // absolute POSIX path
  std::string Kind;  // "mp3 ID3v2+ID3v1", "ogg", ...
};

struct TCorpus {
  std::string Name;
  std::vector<TCorpusFile> Files;  // kinds interleaved, as a real folder mixes them
  std::int64_t Bytes = 0;
};

// The corpora under `folder`: read from its manifest, or made first (in about half a minute)
// when the folder or its manifest is missing or `regenerate` is set. Throws std::runtime_error
// when an encoder fails.
std::vector<TCorpus> LoadCorpora(const std::string& folder, bool regenerate);

}  // namespace bench
