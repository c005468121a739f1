#pragma once
// Ogg Vorbis files: the identification header, the comment header and the granule position
// of the last page. The tag creator copies the comments, the encoder name and the size.
#include <cstdint>
#include <string>

#include "io/Stream.h"

namespace sonvira {

class TOggVorbis {
 public:
  // False when the stream ends before the first page's header or the identification packet.
  // A missing or cut comment header still reads (its texts stay empty or partial).
  bool Read(TStream& stream);

  // Plausible channels and sample rate, more than a tenth of a second and a bit rate.
  bool IsValid() const;
  // Seconds: from the samples, or estimated from the nominal bit rate without them.
  double Duration() const;
  // kbit/s over the whole file behind the ID3v2 tag, as the 16-bit number it was always kept in.
  std::uint16_t BitRate() const;
  // The libVorbis release named by the vendor text, or the vendor text itself.
  std::string EncoderVersion() const;

  std::int64_t FileSize() const { return fileSize_; }
  std::uint8_t Channels() const { return channels_; }
  std::int32_t SampleRate() const { return sampleRate_; }
  std::uint16_t BitRateNominal() const { return bitRateNominal_; }  // kbit/s
  std::int32_t Samples() const { return samples_; }
  std::int32_t ID3v2Size() const { return id3v2Size_; }

  // 8-bit code page texts.
  const std::string& Title() const { return title_; }
  const std::string& Artist() const { return artist_.empty() ? performer_ : artist_; }
  const std::string& Album() const { return album_; }
  const std::string& Date() const { return date_; }
  const std::string& Genre() const { return genre_; }
  const std::string& Comment() const { return comment_.empty() ? description_ : comment_; }
  std::uint8_t Track() const { return track_; }
  const std::string& Vendor() const { return vendor_; }

 private:
  void StoreComment(const std::string& item);

  std::int64_t fileSize_ = 0;
  std::uint8_t channels_ = 0;
  std::int32_t sampleRate_ = 0;
  std::uint16_t bitRateNominal_ = 0;
  std::int32_t samples_ = 0;
  std::int32_t id3v2Size_ = 0;
  std::string title_;
  std::string artist_;
  std::string performer_;
  std::string album_;
  std::string date_;
  std::string genre_;
  std::string comment_;
  std::string description_;
  std::uint8_t track_ = 0;
  std::string vendor_;
};

}  // namespace sonvira
