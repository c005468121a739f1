#pragma once
// The 128-byte ID3v1 tag at the end of an audio file and the optional Lyrics3 v2 block
// before it, whose fields replace or extend the tag's values.
#include <cstdint>
#include <string>

#include "io/Stream.h"

namespace sonvira {

class TID3v1 {
 public:
  // False when the stream is shorter than a tag or a read fails, also one a Lyrics3 field
  // would make past the end.
  bool Read(TStream& stream);
  // The last 128 bytes begin with "TAG".
  bool IsValid() const { return found_; }

  // The genre table's name for GenreId; empty above 147 (and so for 255, "no genre").
  std::string GenreName() const;
  // Bytes the ID3v1 tag and the Lyrics3 block take at the end of the file.
  std::int64_t EndTagsSize() const;

  std::uint8_t Version = 1;    // 1: ID3v1.0, 2: ID3v1.1 (with a track byte)
  std::string Title;           // replaced by Lyrics3 "ETT"
  std::string Artist;          // replaced by Lyrics3 "EAR"
  std::string Album;           // replaced by Lyrics3 "EAL"
  std::string Year;            // at most 4 characters
  std::string Comment;         // replaced by Lyrics3 "INF"
  std::uint8_t Track = 0;      // ID3v1.1 only
  std::uint8_t GenreId = 255;
  bool Lyrics3Present = false;  // a valid Lyrics3 v2 block was found
  std::int32_t Lyrics3Size = 0;  // as its footer declares; 0 without a valid block
  std::string Author;          // Lyrics3 "AUT"
  std::string Lyrics;          // Lyrics3 "LYR", line breaks made CR LF
  std::string ImageLinks;      // Lyrics3 "IMG", unchanged

 private:
  bool found_ = false;
};

}  // namespace sonvira
