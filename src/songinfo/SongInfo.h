#pragma once
// The record of the current song, a plain value: each transfer pass works on its own copy.
// Texts are 8-bit code page strings; empty is unknown.
#include <cstdint>
#include <string>
#include <vector>

#include "songinfo/WAImage.h"

namespace sonvira {

class TSongInfo {
 public:
  // First step of every refill: nothing of the previous song survives.
  void SetFileName(const std::string& name);
  // Empties every text but FileName, zeroes the integers but PlayCount, drops the images.
  void Clear();
  void AddImage(const std::string& contentType, const std::string& data, const std::string& imageType,
                const std::string& description);
  int ImageCount() const { return static_cast<int>(Images.size()); }
  // Still owned by the record; valid until the next image is added.
  const TWAImage& GetImage(int index) const { return Images.at(static_cast<std::size_t>(index)); }
  void ClearImages() { Images.clear(); }
  bool operator==(const TSongInfo&) const = default;

  std::vector<TWAImage> Images;
  std::int32_t SongPosition = 0;  // ms; -1 when the player does not know
  std::int32_t PlaylistIndex = 0;  // from 1
  std::int32_t Bitrate = 0;        // kbit/s
  std::int32_t SongLength = 0;     // s; -1 when the player does not know
  std::string Artist;
  std::string Year;
  std::string FileName;
  std::string ImageUrl;
  std::string Title;
  std::string Album;
  std::string Genre;
  std::string Track;
  std::string StartTime;
  std::string Comment;
  std::string Encoder;
  std::string Size;  // bytes as decimal text; "-1" when the file cannot be found
  std::string Link;
  std::string Composer;
  std::string Copyright;
  std::string Language;
  std::int32_t Rating = 0;
  std::int32_t PlayCount = 0;  // 1 when the media library does not know the file
};

}  // namespace sonvira
