#pragma once
// MPEG audio files (MPEG 1, 2 and 2.5, Layers I to III), recognised by two consecutive frame
// headers. Bit rate and duration come from the first frame and its Xing or VBRI header; the
// tag creator uses the verdict and the three tag readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/Stream.h"
#include "songinfo/readers/APETag.h"
#include "songinfo/readers/ID3v1.h"
#include "songinfo/readers/ID3v2.h"

namespace sonvira {

class TMPEGaudio {
 public:
  // The first frame found and its header fields.
  struct TFrame {
    bool Found = false;
    std::int64_t Position = 0;  // absolute file position
    std::uint16_t Size = 0;     // frame length in bytes
    std::uint8_t Data[4] = {0, 0, 0, 0};
    std::uint8_t VersionID = 0;  // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    std::uint8_t LayerID = 0;    // 0 reserved, 1 Layer III, 2 Layer II, 3 Layer I
    bool ProtectionBit = false;
    std::uint8_t BitRateID = 0;
    std::uint8_t SampleRateID = 0;
    bool PaddingBit = false;
    bool PrivateBit = false;
    std::uint8_t ModeID = 0;  // 3 is mono
    std::uint8_t ModeExtensionID = 0;
    bool CopyrightBit = false;
    bool OriginalBit = false;
    std::uint8_t EmphasisID = 0;
  };

  // The Xing or VBRI header of the first frame.
  struct TVBRInfo {
    bool Found = false;
    std::string ID;  // "Xing" or "VBRI"
    std::int32_t Frames = 0;
    std::int32_t Bytes = 0;
  };

  static constexpr std::size_t kChunkSize = 3458;
  // Candidate frame starts are 0 to this, inclusive, in every chunk.
  static constexpr std::size_t kLastCandidate = 1729;

  // False when the tags or the frames cannot be read; true also when no frame was found
  // (nothing is kept then, from the tags neither).
  bool Read(TStream& stream);

  // A frame with a plausible bit rate and at least a tenth of a second.
  bool IsValid() const;
  std::int32_t BitRate() const;  // kbit/s
  double Duration() const;       // seconds

  std::int64_t FileSize = 0;
  TFrame Frame;
  TVBRInfo VBR;
  std::int64_t AudioStart = 0;  // absolute position of the first frame
  std::int64_t AudioEnd = 0;    // the file size less the ID3v1 tag and Lyrics3 block

  TID3v1 ID3v1;
  TID3v2 ID3v2;
  TAPETag APETag;  // not filled by Read; the tag creator's APE creator reads it

  static bool IsFrameHeader(const std::uint8_t* header);
  // Searches one chunk of `count` bytes; on success `frame` holds the position within the
  // chunk and `vbr` the VBR header, if any.
  static bool FindFrame(const std::uint8_t* data, std::size_t count, TFrame& frame, TVBRInfo& vbr);

 private:
  bool Analyse(TStream& stream);

};

}  // namespace sonvira
