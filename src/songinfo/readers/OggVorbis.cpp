#include "songinfo/readers/OggVorbis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "io/StreamWindow.h"
#include "platform/CodePage.h"
#include "songinfo/readers/ByteOrder.h"
#include "songinfo/readers/ID3v2.h"
#include "songinfo/readers/RoundHalfEven.h"
#include "songinfo/readers/StreamReader.h"
#include "songinfo/readers/TagText.h"

namespace sonvira {

namespace {

constexpr std::size_t kPageHeaderSize = 27;        // without the segment table
constexpr std::size_t kLargestPageHeader = 282;    // 27 + 255 segments
constexpr std::size_t kIdentificationSize = 30;
constexpr std::size_t kPacketMarkSize = 7;         // packet type and "vorbis"
constexpr std::size_t kItemLimit = 250;            // the most of a comment that is kept
constexpr std::int64_t kLastPageSpan = 241;        // the search steps back this far per attempt
constexpr std::int64_t kLastPageAttempts = 50;
constexpr std::int64_t kLastPageEndGap = 10;       // the final bytes that are never searched
// Enough for the first pages of an ordinary file in one read, and no more than the block
// a buffered file stream already holds when other readers have looked at the file's start.
constexpr std::size_t kReadChunk = 4096;

std::int32_t LittleEndianSigned32(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(LittleEndian32(bytes));
}

bool IsPacketMark(const std::uint8_t* bytes, std::uint8_t type) {
  return bytes[0] == type && std::memcmp(bytes + 1, "vorbis", 6) == 0;
}

// The low 16 bits of a whole number held in a double, as a 16-bit field keeps it.
std::uint16_t Low16Bits(double whole) {
  if (!std::isfinite(whole)) return 0;
  double low = std::fmod(whole, 65536.0);
  if (low < 0) low += 65536.0;
  return static_cast<std::uint16_t>(low);
}

// The UTF-8 reading comments were always decoded with: a lead byte with bit 0x20 takes two
// continuation bytes, any other takes one, and every code point is one 16-bit unit. The
// text ends at the first sequence that is malformed or cut.
std::u16string DecodeUtf8(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      units.push_back(lead);
      ++i;
      continue;
    }
    const std::size_t followers = (lead & 0x20) ? 2 : 1;
    if (text.size() - i - 1 < followers) break;
    std::uint32_t point = (lead & 0x20) ? (lead & 0x0Fu) : (lead & 0x1Fu);
    bool wellFormed = true;
    for (std::size_t k = 1; k <= followers; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        wellFormed = false;
        break;
      }
      point = (point << 6) | (next & 0x3Fu);
    }
    if (!wellFormed) break;
    units.push_back(static_cast<char16_t>(point & 0xFFFFu));
    i += 1 + followers;
  }
  return units;
}

std::string ToAnsi(const std::u16string& units) {
  // Plain ASCII is the same in every 8-bit code page and needs no conversion.
  if (std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; }))
    return std::string(units.begin(), units.end());
  return Utf16ToAnsi(units);
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kEncoderVersions = {{
    {"Xiphophorus libVorbis I 20000508", "1.0 beta 1 or beta 2"},
    {"Xiphophorus libVorbis I 20001031", "1.0 beta 3"},
    {"Xiphophorus libVorbis I 20010225", "1.0 beta 4"},
    {"Xiphophorus libVorbis I 20010615", "1.0 rc1"},
    {"Xiphophorus libVorbis I 20010813", "1.0 rc2"},
    {"Xiphophorus libVorbis I 20010816 (gtune 1)", "1.0 RC2 GT1"},
    {"Xiphophorus libVorbis I 20011014 (GTune 2)", "1.0 RC2 GT2"},
    {"Xiphophorus libVorbis I 20011217", "1.0 rc3"},
    {"Xiphophorus libVorbis I 20011231", "1.0 rc3"},
    {"Xiph.Org libVorbis I 20020717", "1.0"},
    {"Xiph.Org/Sjeng.Org libVorbis I 20020717 (GTune 3, beta 1)", "1.0 GT3b1"},
    {"Xiph.Org libVorbis I 20030308", "Post 1.0 CVS"},
    {"Xiph.Org libVorbis I 20030909 (1.0.1)", "1.0.1"},
    {"Xiph.Org libVorbis I 20030909", "1.0.1"},
    {"Xiph.Org/Sjeng.Org libVorbis I 20030909 (GTune 3, beta 2) EXPERIMENTAL", "Experimental GT3b2"},
    {"Xiph.Org libVorbis I 20031230 (1.0.1)", "Post 1.0.1 CVS"},
    {"Xiph.Org/Sjeng.Org libVorbis I 20031230 (GTune 3, beta 2)", "GT3b2"},
    {"AO; aoTuV b2 [20040420]  (based on Xiph.Org's 1.0.1)", "1.0.1 aoTuV beta 2"},
    {"Xiph.Org libVorbis I 20040629", "1.1"},
    {"Xiph.Org libVorbis I 20040920", "1.1 with impulse_trigger_profile"},
    {"AO; aoTuV b3 [20041120] (based on Xiph.Org's libVorbis)", "1.1 aoTuV beta 3"},
}};

}  // namespace

static_assert(StreamReader<TOggVorbis>);

bool TOggVorbis::Read(TStream& stream) {
  *this = TOggVorbis();
  fileSize_ = std::max<std::int64_t>(stream.Size(), 0);
  TStreamWindow window(stream, fileSize_, kReadChunk);

  // The head of the file usually shows there is no ID3v2 tag without a read of its own.
  std::uint8_t page[kPageHeaderSize];
  if (fileSize_ < static_cast<std::int64_t>(kPageHeaderSize) || !window.Copy(0, page, sizeof page)) return false;
  if (std::memcmp(page, "ID3", 3) == 0) {
    TID3v2 id3v2;
    id3v2.Read(stream);
    id3v2Size_ = id3v2.TagSize;
  }

  // First page: only its segment count matters, to find the identification packet.
  const std::int64_t firstPage = id3v2Size_;
  const auto firstHeader = std::min<std::int64_t>(kLargestPageHeader, fileSize_ - firstPage);
  if (firstHeader < static_cast<std::int64_t>(kPageHeaderSize) ||
      !window.Copy(firstPage, page, sizeof page, static_cast<std::size_t>(firstHeader)))
    return false;
  if (std::memcmp(page, "OggS", 4) != 0) return true;  // another format
  const std::int64_t identification = firstPage + kPageHeaderSize + page[26];
  std::uint8_t header[kIdentificationSize];
  if (!window.Copy(identification, header, sizeof header)) return false;
  if (!IsPacketMark(header, 1)) return true;  // some other Ogg stream
  channels_ = header[11];
  sampleRate_ = LittleEndianSigned32(header + 12);
  bitRateNominal_ =
      static_cast<std::uint16_t>(RoundHalfEvenToInt32(LittleEndianSigned32(header + 20) / 1000.0));

  // Second page: taken to follow the identification packet directly.
  const std::int64_t secondPage = identification + kIdentificationSize;
  std::uint8_t mark[kPacketMarkSize];
  if (window.Copy(secondPage, page, sizeof page)) {
    const std::int64_t commentPacket = secondPage + kPageHeaderSize + page[26];
    if (window.Copy(commentPacket, mark, sizeof mark) && IsPacketMark(mark, 3)) {
      // Items are read straight on, across any page header in their way. A cut header
      // keeps the items before the cut.
      std::int64_t position = commentPacket + kPacketMarkSize;
      std::uint8_t number[4];
      std::string text;
      auto readItem = [&](std::string& item) {
        if (!window.Copy(position, number, sizeof number)) return false;
        const std::uint32_t length = LittleEndian32(number);
        position += 4;
        const std::size_t kept = std::min<std::size_t>(length, kItemLimit);
        if (!window.Copy(position, kept, text)) return false;
        item = TrimTagText(text);
        position += length;
        return true;
      };
      std::string item;
      if (readItem(item)) {
        StoreComment(item);
        if (window.Copy(position, number, sizeof number)) {
          const std::uint32_t count = LittleEndian32(number);
          position += 4;
          for (std::uint32_t i = 0; i < count && readItem(item); ++i) StoreComment(item);
        }
      }
    }
  }

  // Last page: "OggS" searched backwards over the last 12050 bytes before the final 10. The
  // bytes are taken a chunk at a time from the end, as the last page mostly lies in the last
  // chunk, which the stream already holds; the first match from the end is the same.
  const std::int64_t newest = fileSize_ - kLastPageEndGap;
  const std::int64_t oldest =
      std::max<std::int64_t>(0, fileSize_ - kLastPageSpan * kLastPageAttempts - kLastPageEndGap);
  std::string tail;
  for (std::int64_t high = newest; high >= oldest;) {
    // A match needs the ten bytes from where it starts: the mark and the granule position.
    const std::int64_t low = std::max<std::int64_t>(oldest, high + 10 - static_cast<std::int64_t>(kReadChunk));
    if (!window.Copy(low, static_cast<std::size_t>(high + 10 - low), tail)) break;
    for (std::int64_t at = high; at >= low; --at) {
      const auto* last = reinterpret_cast<const std::uint8_t*>(tail.data() + (at - low));
      if (std::memcmp(last, "OggS", 4) == 0) {
        samples_ = LittleEndianSigned32(last + 6);
        return true;
      }
    }
    high = low - 1;
  }
  return true;
}

void TOggVorbis::StoreComment(const std::string& item) {
  const std::size_t equals = item.find('=');
  if (equals == std::string::npos) {
    if (vendor_.empty()) vendor_ = item;
    return;
  }
  const std::string name = UpperAscii(std::string_view(item).substr(0, equals));
  std::string* field = nullptr;
  if (name == "TITLE") field = &title_;
  else if (name == "ARTIST") field = &artist_;
  else if (name == "PERFORMER") field = &performer_;
  else if (name == "ALBUM") field = &album_;
  else if (name == "DATE") field = &date_;
  else if (name == "GENRE") field = &genre_;
  else if (name == "COMMENT") field = &comment_;
  else if (name == "DESCRIPTION") field = &description_;
  else if (name != "TRACKNUMBER") return;
  const std::string value =
      ToAnsi(DecodeUtf8(TrimTagText(std::string_view(item).substr(equals + 1))));
  if (field) {
    *field = value;
    return;
  }
  std::int64_t number = 0;
  if (!ParseDecimal(std::string_view(value).substr(0, value.find('/')), number)) number = 0;
  track_ = static_cast<std::uint8_t>(number);
}

double TOggVorbis::Duration() const {
  if (samples_ > 0) return sampleRate_ == 0 ? 0.0 : static_cast<double>(samples_) / sampleRate_;
  if (bitRateNominal_ != 0 && channels_ != 0)
    return static_cast<double>(fileSize_ - id3v2Size_) / bitRateNominal_ / channels_ / 125 * 2;
  return 0.0;
}

std::uint16_t TOggVorbis::BitRate() const {
  const double duration = Duration();
  if (duration <= 0) return 0;
  return Low16Bits(RoundHalfEven(static_cast<double>(fileSize_ - id3v2Size_) / duration / 125));
}

bool TOggVorbis::IsValid() const {
  return (channels_ == 1 || channels_ == 2) && sampleRate_ > 0 && Duration() > 0.1 && BitRate() != 0;
}

std::string TOggVorbis::EncoderVersion() const {
  for (const auto& [vendor, version] : kEncoderVersions) {
    if (vendor_ == vendor) return std::string(version);
  }
  return vendor_;
}

}  // namespace sonvira
