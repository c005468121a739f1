#include "songinfo/readers/AACfile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "songinfo/readers/RoundHalfEven.h"
#include "songinfo/readers/StreamReader.h"

namespace sonvira {

namespace {

constexpr std::int32_t kSampleRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                           16000, 12000, 11025, 8000,  0,     0,     0,     0};

}  // namespace

// Serves bit fields at absolute bit positions from a window of the stream, so that walking
// the ADTS frames of a file costs a few large reads rather than one per field. Bytes past the
// end of the stream read as zero.
class TAACfile::TBitReader {
 public:
  explicit TBitReader(TStream& stream) : stream_(stream) {}

  // The n bits (n at most 25) at the given position: the four bytes at position / 8 as a
  // big-endian number, shifted left by position mod 8, top n bits taken.
  std::uint32_t Bits(std::int64_t position, int count) {
    const std::int64_t byte = position / 8;
    if (!Covers(byte)) Fill(byte);
    std::uint8_t b[4] = {0, 0, 0, 0};
    const std::int64_t offset = byte - windowStart_;
    for (int i = 0; i < 4; ++i) {
      const std::int64_t at = offset + i;
      if (at >= 0 && at < static_cast<std::int64_t>(window_.size())) b[i] = window_[static_cast<std::size_t>(at)];
    }
    std::uint32_t word = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    word <<= static_cast<unsigned>(position % 8);
    return word >> (32 - count);
  }

  bool Failed() const { return failed_; }

 private:
  bool Covers(std::int64_t byte) const {
    if (!filled_ || byte < windowStart_) return false;
    const std::int64_t end = windowStart_ + static_cast<std::int64_t>(window_.size());
    return byte + 4 <= end || (atEnd_ && byte >= windowStart_);
  }

  void Fill(std::int64_t byte) {
    // A first small read serves the single header of most files; the ADTS walk of a
    // variable-bit-rate file then moves on in large steps.
    const std::size_t want = filled_ ? 65536 : 4096;
    filled_ = true;
    windowStart_ = byte;
    window_.resize(want);
    std::size_t got = 0;
    if (stream_.Seek(byte, SeekOrigin::Begin) == byte) {
      got = stream_.Read(window_.data(), want);
    } else {
      failed_ = true;
    }
    window_.resize(got);
    atEnd_ = got < want;
  }

  TStream& stream_;
  std::vector<std::uint8_t> window_;
  std::int64_t windowStart_ = 0;
  bool filled_ = false;
  bool atEnd_ = false;
  bool failed_ = false;
};

static_assert(StreamReader<TAACfile>);

bool TAACfile::Read(TStream& stream) {
  *this = TAACfile();
  if (!ID3v2.Read(stream)) return false;

  FileSize = stream.Size();
  if (FileSize < 0) return false;
  const std::int64_t start = std::max<std::int64_t>(0, ID3v2.TagSize);
  TBitReader bits(stream);
  const std::uint32_t head = (bits.Bits(start * 8, 16) << 16) | bits.Bits(start * 8 + 16, 16);
  if (head == 0x41444946u)  // "ADIF"
    HeaderType = HeaderADIF;
  else if ((head >> 20) == 0xFFFu)  // the 12-bit ADTS sync word
    HeaderType = HeaderADTS;
  // Most files the chain asks about are of other formats: their end tags are left unread.
  if (HeaderType == HeaderUnknown) return !bits.Failed();
  if (!ID3v1.Read(stream) || !APETag.Read(stream)) return false;

  if (HeaderType == HeaderADIF) ReadADIF(bits, start);
  if (HeaderType == HeaderADTS) ReadADTS(bits, start);
  return !bits.Failed();
}

bool TAACfile::IsValid() const {
  return HeaderType != HeaderUnknown && Channels > 0 && SampleRate > 0 && BitRate > 0;
}

void TAACfile::ReadADIF(TBitReader& bits, std::int64_t start) {
  const std::int64_t base = start * 8;
  // The optional copyright id is 72 bits long.
  const std::int64_t p = bits.Bits(base + 32, 1) == 0 ? 35 : 107;
  BitRateType = bits.Bits(base + p, 1) == 0 ? BitRateConstant : BitRateVariable;
  BitRate = static_cast<std::int32_t>(bits.Bits(base + p + 1, 23));
  // Skips the count of program configuration elements, the buffer fullness (constant bit
  // rate only) and the element tag of the first program configuration element.
  const std::int64_t q = base + p + (BitRateType == BitRateConstant ? 52 : 32);
  MPEGVersion = MPEG4;
  Profile = static_cast<std::uint8_t>(bits.Bits(q, 2) + 1);
  SampleRate = kSampleRates[bits.Bits(q + 2, 4)];
  Channels = static_cast<std::uint8_t>(bits.Bits(q + 6, 4) + bits.Bits(q + 10, 4) + bits.Bits(q + 14, 4) +
                                        bits.Bits(q + 18, 2));
}

void TAACfile::ReadADTS(TBitReader& bits, std::int64_t start) {
  std::int64_t totalSize = 0;
  std::int32_t frames = 0;
  for (;;) {
    const std::int64_t frame = (start + totalSize) * 8;
    if (bits.Bits(frame, 12) != 0xFFF) break;
    ++frames;
    MPEGVersion = bits.Bits(frame + 12, 1) == 0 ? MPEG4 : MPEG2;
    Profile = static_cast<std::uint8_t>(bits.Bits(frame + 16, 2) + 1);
    SampleRate = kSampleRates[bits.Bits(frame + 18, 4)];
    Channels = static_cast<std::uint8_t>(bits.Bits(frame + 23, 3));
    // Older MPEG-4 headers carried a 2-bit emphasis field in front of the frame length.
    const std::int64_t lengthAt = frame + (MPEGVersion == MPEG4 ? 32 : 30);
    const std::uint32_t length = bits.Bits(lengthAt, 13);
    totalSize += length;
    BitRateType = bits.Bits(lengthAt + 13, 11) == 0x7FF ? BitRateVariable : BitRateConstant;
    // A constant bit rate is judged by the first frame. A frame of length 0 cannot lead to
    // the next one; walking on would read the same header for ever.
    if (BitRateType == BitRateConstant || length == 0 || start + totalSize >= FileSize) break;
  }
  Frames = frames;
  if (frames > 0)
    BitRate = RoundHalfEvenToInt32(8.0 * static_cast<double>(totalSize) / 1024.0 / frames * SampleRate);
}

}  // namespace sonvira
