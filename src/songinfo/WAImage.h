#pragma once
// One picture of the song.
#include <string>

namespace sonvira {

class TWAImage {
 public:
  std::string ContentType;  // e.g. "image/jpeg"
  std::string Data;         // the picture's bytes as stored; any byte values
  std::string ImageType;    // e.g. "Cover (front)"
  std::string Description;
  bool operator==(const TWAImage&) const = default;
};

}  // namespace sonvira
