/*
 * Adds the cover picture found in the song's folder to the record.
 */
#include "songinfo/FolderImageTag.h"

#include "images/FolderImage.h"

namespace sonvira {

bool TFolderImageTag::Fill(TSongInfo& song) {
  // The folder keeps its trailing backslash: C:\Music\a.mp3 gives C:\Music\, and a name without a
  // backslash gives an empty folder.
  const auto slash = song.FileName.find_last_of('\\');
  const std::string folder = slash == std::string::npos ? std::string() : song.FileName.substr(0, slash + 1);
  TNameValueList results;
  TFolderImage().FindImage(folder, &results);
  const std::string image = results.Value("image");
  if (!image.empty()) song.AddImage("image/jpeg", image, "Cover", "Folder image");
  return false;
}

}  // namespace sonvira
