/*
 * Opens the file, checks its size against maxSize and reads it with one Read into a string of that
 * size. Each failure becomes a Problem text, with the bytes left empty.
 */
#include "io/WholeFile.h"

namespace sonvira {

TWholeFile TryReadWholeFile(const std::string& fileName, FileShare share, std::int64_t maxSize) {
  std::string error;
  TFile file = TFile::Open(fileName, FileMode::Read, share, &error);
  if (!file.IsOpen()) return {{}, "Cannot open file \"" + fileName + "\". " + error};
  const std::int64_t size = file.Size();
  if (size < 0) return {{}, "Cannot read file \"" + fileName + "\". " + LastFileError()};
  if (size > maxSize) return {{}, "Cannot read file \"" + fileName + "\". It is too large."};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.Read(bytes.data(), bytes.size()) != bytes.size())
    return {{}, "Cannot read file \"" + fileName + "\". " + LastFileError()};
  return {std::move(bytes), {}};
}

}  // namespace sonvira
