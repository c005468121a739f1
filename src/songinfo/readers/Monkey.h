#pragma once
// A Monkey's Audio file: its header (after an ID3v2 tag) and its ID3v1, ID3v2 and APE tags.
#include <cstdint>
#include <string>

#include "io/Stream.h"
#include "songinfo/readers/APETag.h"
#include "songinfo/readers/ID3v1.h"
#include "songinfo/readers/ID3v2.h"

namespace sonvira {

class TMonkey {
 public:
  // Reads the three tags and the header; false when the stream ends before the header.
  bool Read(TStream& stream);
  // A header with a sample rate, sample size, channels and samples.
  bool IsValid() const { return valid_; }

  std::int64_t FileSize = 0;
  std::uint16_t Version = 0;  // 3990 for 3.99
  std::uint16_t CompressionLevel = 0;
  std::uint16_t FormatFlags = 0;  // 0x01 8-bit, 0x08 24-bit, 0x20 peak level present
  std::uint16_t Channels = 0;
  std::uint32_t SampleRate = 0;
  std::uint16_t BitsPerSample = 0;
  std::uint32_t BlocksPerFrame = 0;
  std::uint32_t FinalFrameBlocks = 0;
  std::uint32_t TotalFrames = 0;
  std::uint64_t TotalSamples = 0;
  std::uint32_t WavHeaderBytes = 0;       // versions before 3980 only
  std::uint32_t WavTerminatingBytes = 0;  // versions before 3980 only
  std::uint32_t PeakLevel = 0;            // versions before 3980 only

  TID3v1 ID3v1;
  TID3v2 ID3v2;
  TAPETag APETag;

 private:
  bool valid_ = false;
};

}  // namespace sonvira
