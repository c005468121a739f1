#pragma once
// The ID3v2 tag (versions 2.2, 2.3 and 2.4) at the start of an audio file: a fixed set of
// text frames and the attached pictures. Other readers use TagSize to skip the tag.
#include <cstdint>
#include <string>
#include <vector>

#include "io/Stream.h"

namespace sonvira {

class TID3v2 {
 public:
  // One attached picture ("APIC" frame), in the tag's order.
  struct TPicture {
    std::string MimeType;
    std::string Data;  // the picture bytes (cut at the frame read limit)
    std::string TypeName;  // "Cover (front)" ...; empty for unknown picture types
    std::string Description;
  };

  // False when the first ten bytes cannot be read.
  bool Read(TStream& stream);
  // The stream begins with "ID3".
  bool IsValid() const { return found_; }

  std::uint8_t Version = 0;     // major version byte; 0 without a tag
  std::int32_t TagSize = 0;     // header (and footer) included; 0 without a tag or when it exceeds the file
  std::string Title;
  std::string Artist;
  std::string Album;
  std::uint16_t TrackNumber = 0;  // the number before "/" in TrackText; 0 when none
  std::string TrackText;          // the track frame's text, unchanged
  std::string Year;
  std::string Genre;
  std::string Comment;
  std::string Composer;
  std::string Encoder;
  std::string Copyright;
  std::string Language;
  std::string Link;
  std::string AudioSizeText;  // the size frame ("TSIZ"/"TSI")
  std::vector<TPicture> Pictures;

 private:
  bool found_ = false;
};

}  // namespace sonvira
