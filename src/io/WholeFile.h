#pragma once
// A file read whole in one go: templates, pictures, XML documents.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/Files.h"

namespace sonvira {

// The file's bytes, or why they could not be read: "Cannot open file "<name>". <system's
// message>" or "Cannot read file "<name>". ..."; `share` is what others may do meanwhile. A
// file larger than `maxSize` is not read.
struct TWholeFile {
  std::string Bytes;
  std::string Problem;  // empty when the file was read
};
TWholeFile TryReadWholeFile(const std::string& fileName, FileShare share,
                            std::int64_t maxSize = std::numeric_limits<std::int64_t>::max());

// The same for callers that report their own error type; throws TError with the problem.
template <class TError>
std::string ReadWholeFile(const std::string& fileName, FileShare share,
                          std::int64_t maxSize = std::numeric_limits<std::int64_t>::max()) {
  TWholeFile file = TryReadWholeFile(fileName, share, maxSize);
  if (!file.Problem.empty()) throw TError(file.Problem);
  return std::move(file.Bytes);
}

}  // namespace sonvira
