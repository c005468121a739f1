#pragma once
// Writes a whole file so that readers see either the old or the new contents, never a half:
// the bytes go to a temporary file in the same folder, which is then renamed over the target.
#include <stdexcept>
#include <string>
#include <string_view>

namespace sonvira {

class TReplaceFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws TReplaceFileError with the system's message; the old file is then untouched and
// the temporary file removed.
void ReplaceFile(const std::string& fileName, std::string_view bytes);

}  // namespace sonvira
