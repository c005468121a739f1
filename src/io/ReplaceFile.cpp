/*
 * Writes the bytes to "<name>.tmp", flushes and closes it, then moves it over the target,
 * replacing any existing file. On each failure the temporary file is deleted and the system's
 * message thrown.
 */
#include "io/ReplaceFile.h"

#include "platform/Files.h"

namespace sonvira {

void ReplaceFile(const std::string& fileName, std::string_view bytes) {
  const std::string temporary = fileName + ".tmp";
  std::string error;
  TFile file = TFile::Open(temporary, FileMode::CreateAlways, FileShare::None, &error);
  if (!file.IsOpen()) throw TReplaceFileError("Cannot create file \"" + temporary + "\". " + error);
  const bool written = file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Flush();
  // The error text is taken before Close, which could change the last file error.
  if (!written) error = LastFileError();
  file.Close();
  if (!written) {
    DeleteFileAt(temporary);
    throw TReplaceFileError("Cannot write file \"" + temporary + "\". " + error);
  }
  if (!MoveFileTo(temporary, fileName, true)) {
    error = LastFileError();
    DeleteFileAt(temporary);
    throw TReplaceFileError("Cannot replace file \"" + fileName + "\". " + error);
  }
}

}  // namespace sonvira
