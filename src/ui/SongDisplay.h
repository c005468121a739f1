#pragma once
// What the song window shows of a song: the label texts and which picture, if any.
#include <cstdint>
#include <string>

#include "songinfo/SongInfo.h"

namespace sonvira {

struct TSongDisplay {
  std::string Playing;  // the play state as a decimal number
  std::string Title, Artist, Album;  // label texts: "&" doubled
  // The first image, when it is a JPEG by its content type; null otherwise. Borrowed from the song.
  const TWAImage* Picture = nullptr;
  std::string ImageType;  // "Description / ImageType" of the picture; empty without one
};

// Labels take "&" as the mark of an access key; doubled, it shows as written.
std::string DoubleAmpersands(const std::string& text);

// Only the first image counts, and only when its content type is exactly "image/jpg" or
// "image/jpeg": a later JPEG is never taken instead.
TSongDisplay SongDisplayOf(const TSongInfo& song, std::int32_t playState);

}  // namespace sonvira
