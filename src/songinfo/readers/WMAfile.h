#pragma once
// Windows Media Audio files: the objects of the ASF header give the maximum bit rate, the
// audio format and the descriptive texts. The tag creator copies them when the file is valid.
#include <cstdint>
#include <string>

#include "io/Stream.h"

namespace sonvira {

class TWMAfile {
 public:
  // False when the header runs past the end of the stream or cannot be read; the fields are
  // set only for a valid file.
  bool Read(TStream& stream);

  // The file begins with the ASF header and its audio format is plausible.
  bool IsValid() const { return valid_; }
  std::int64_t FileSize() const { return fileSize_; }
  std::uint8_t Channels() const { return channels_; }
  std::int32_t SampleRate() const { return sampleRate_; }
  double Duration() const { return duration_; }    // seconds, from the maximum bit rate
  std::int32_t BitRate() const { return bitRate_; }  // kbit/s, from the byte rate

  // Trimmed UTF-16 texts.
  const std::u16string& Title() const { return title_; }
  const std::u16string& Artist() const { return artist_; }
  const std::u16string& Album() const { return album_; }
  const std::u16string& Year() const { return year_; }
  const std::u16string& Genre() const { return genre_; }
  const std::u16string& Comment() const { return comment_; }
  std::int32_t Track() const { return track_; }  // 0 when the track text is not a number

 private:
  bool valid_ = false;
  std::int64_t fileSize_ = 0;
  std::uint8_t channels_ = 0;
  std::int32_t sampleRate_ = 0;
  double duration_ = 0;
  std::int32_t bitRate_ = 0;
  std::u16string title_;
  std::u16string artist_;
  std::u16string album_;
  std::u16string year_;
  std::u16string genre_;
  std::u16string comment_;
  std::int32_t track_ = 0;
};

}  // namespace sonvira
