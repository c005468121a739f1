/*
 * Resets the song record and collects its pictures.
 */
#include "songinfo/SongInfo.h"

#include <utility>

namespace sonvira {

void TSongInfo::SetFileName(const std::string& name) {
  // Set before Clear so that the new name survives it.
  FileName = name;
  Clear();
}

// Moves FileName and PlayCount into a default record and assigns it back.
void TSongInfo::Clear() {
  TSongInfo empty;
  empty.FileName = std::move(FileName);
  empty.PlayCount = PlayCount;
  *this = std::move(empty);
}

void TSongInfo::AddImage(const std::string& contentType, const std::string& data, const std::string& imageType,
                         const std::string& description) {
  Images.push_back(TWAImage{contentType, data, imageType, description});
}

}  // namespace sonvira
