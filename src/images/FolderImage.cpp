#include "images/FolderImage.h"

#include "io/FileStream.h"
#include "lib/jpeg/JpegDecompressor.h"
#include "logging/Logging.h"
#include "platform/Files.h"

namespace sonvira {

void TFolderImage::FindImage(const std::string& folder, TNameValueList* results) {
  if (!results || folder.empty()) return;
  LogDebug("Search folder.jpg image from " + folder);
  if (!FileExists(folder + "folder.jpg")) return;
  LogDebug("Found folder.jpg image from " + folder);

  const std::string path = folder + "/folder.jpg";
  std::string error;
  TFile file = TFile::Open(path, FileMode::Read, FileShare::ReadWrite, &error);
  if (!file.IsOpen()) throw TImageError("Cannot open file \"" + path + "\". " + error);
  const std::int64_t size = file.Size();
  std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size < 0 || file.Read(bytes.data(), bytes.size()) != bytes.size())
    throw TImageError("Cannot read file \"" + path + "\". " + LastFileError());
  try {
    ReadJpegHeader(bytes);  // the picture must be readable; its bytes go on unchanged
  } catch (const TJpegError& jpeg) {
    throw TImageError(jpeg.what());
  }
  results->Add("image", bytes);
}

}  // namespace sonvira
