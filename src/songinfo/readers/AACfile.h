#pragma once
// Raw AAC files in their two transport forms: ADIF (one header at the start) and ADTS (a
// header in front of every frame). The tag creator uses the verdict and the three tag readers.
#include <cstdint>
#include <string>

#include "io/Stream.h"
#include "songinfo/readers/APETag.h"
#include "songinfo/readers/ID3v1.h"
#include "songinfo/readers/ID3v2.h"

namespace sonvira {

class TAACfile {
 public:
  enum HeaderTypes : std::uint8_t { HeaderUnknown = 0, HeaderADIF = 1, HeaderADTS = 2 };
  enum MPEGVersions : std::uint8_t { MPEGUnknown = 0, MPEG2 = 1, MPEG4 = 2 };
  enum BitRateTypes : std::uint8_t { BitRateUnknown = 0, BitRateConstant = 1, BitRateVariable = 2 };

  // False when a tag read fails or the file cannot be read; true otherwise, also when no
  // AAC header was recognised.
  bool Read(TStream& stream);
  // A recognised header with channels, a sample rate and a bit rate.
  bool IsValid() const;

  std::int64_t FileSize = 0;
  std::uint8_t HeaderType = HeaderUnknown;
  std::uint8_t MPEGVersion = MPEGUnknown;
  std::uint8_t Profile = 0;  // the 2-bit profile field plus 1
  std::uint8_t Channels = 0;
  std::int32_t SampleRate = 0;  // Hz
  std::int32_t BitRate = 0;     // bit/s
  std::uint8_t BitRateType = BitRateUnknown;
  std::int32_t Frames = 0;  // ADTS frames counted

  TID3v1 ID3v1;
  TID3v2 ID3v2;
  TAPETag APETag;

 private:
  class TBitReader;
  void ReadADIF(TBitReader& bits, std::int64_t start);
  void ReadADTS(TBitReader& bits, std::int64_t start);
};

}  // namespace sonvira
