/*
 * Looks for folder.jpg in the song's folder, checks that its JPEG header reads, and passes its
 * bytes on.
 */
#include "images/FolderImage.h"

#include "io/WholeFile.h"
#include "lib/jpeg/JpegDecompressor.h"
#include "logging/Logging.h"
#include "platform/Files.h"

namespace sonvira {

void TFolderImage::FindImage(const std::string& folder, TNameValueList* results) {
  if (!results || folder.empty()) return;
  LogDebug("Search folder.jpg image from " + folder);
  if (!FileExists(folder + "folder.jpg")) return;
  LogDebug("Found folder.jpg image from " + folder);

  const std::string bytes = ReadWholeFile<TImageError>(folder + "/folder.jpg", FileShare::ReadWrite);
  try {
    ReadJpegHeader(bytes);  // the picture must be readable; its bytes go on unchanged
  } catch (const TJpegError& jpeg) {
    // A header failure reaches the caller as TImageError, carrying the JPEG reader's message.
    throw TImageError(jpeg.what());
  }
  results->Add("image", bytes);
}

}  // namespace sonvira
