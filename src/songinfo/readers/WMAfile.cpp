#include "songinfo/readers/WMAfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "io/StreamWindow.h"
#include "songinfo/readers/ByteOrder.h"
#include "songinfo/readers/StreamReader.h"
#include "songinfo/readers/TagText.h"

namespace sonvira {

namespace {

using TGuid = std::array<std::uint8_t, 16>;

// GUIDs as they lie in the file: the first three fields little-endian.
constexpr TGuid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};  // 75B22630-668E-11CF-A6D9-00AA0062CE6C
constexpr TGuid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                   0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};  // 8CABDCA1-A947-11CF-8EE4-00C00C205365
constexpr TGuid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                     0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};  // B7DC0791-A9B7-11CF-8EE6-00C00C205365
constexpr TGuid kContentDescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};  // 75B22633-668E-11CF-A6D9-00AA0062CE6C
constexpr TGuid kExtendedContentDescription = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                               0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};  // D2D0A440-E307-11D2-97F0-00A0C95EA850

constexpr std::int64_t kObjectHeaderSize = 24;   // GUID and 8-byte size
constexpr std::int64_t kMaximumBitRateAt = 100;  // in the File Properties Object
constexpr std::int64_t kChannelsAt = 80;         // in the Stream Properties Object's audio format
constexpr std::size_t kStringLimit = 250;        // code units kept of any string
// An ordinary header with its texts fits in one read, and in the block a buffered file
// stream already holds when other readers have looked at the file's start.
constexpr std::size_t kReadChunk = 4096;

enum Text { kTitle, kArtist, kAlbum, kTrack, kYear, kGenre, kComment, kTextCount };

constexpr std::array<std::pair<std::u16string_view, Text>, 7> kDescriptorNames = {{
    {u"WM/TITLE", kTitle},
    {u"WM/AUTHOR", kArtist},
    {u"WM/ALBUMTITLE", kAlbum},
    {u"WM/TRACK", kTrack},
    {u"WM/YEAR", kYear},
    {u"WM/GENRE", kGenre},
    {u"WM/DESCRIPTION", kComment},
}};

// What the header says, collected before the plausibility test decides whether it is kept.
struct TScratch {
  std::uint32_t maximumBitRate = 0;  // bit/s
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;  // bytes per second
  std::array<std::u16string, kTextCount> texts;

  bool IsPlausible() const {
    return maximumBitRate > 0 && maximumBitRate < 320000 && (channels == 1 || channels == 2) &&
           sampleRate >= 8000 && sampleRate <= 96000 && byteRate >= 1 && byteRate <= 39999;
  }
};

// Little-endian fields at a position that moves on; every read stays inside the stream.
class TFieldReader {
 public:
  TFieldReader(TStream& stream, std::int64_t size) : window_(stream, size, kReadChunk), size_(size) {}

  std::int64_t Position() const { return position_; }
  void MoveTo(std::int64_t position) { position_ = position; }

  bool Bytes(void* out, std::size_t count) {
    if (!window_.Copy(position_, out, count)) return false;
    position_ += static_cast<std::int64_t>(count);
    return true;
  }
  bool U16(std::uint16_t& value) {
    std::uint8_t bytes[2];
    if (!Bytes(bytes, sizeof bytes)) return false;
    value = LittleEndian16(bytes);
    return true;
  }
  bool U32(std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (!Bytes(bytes, sizeof bytes)) return false;
    value = LittleEndian32(bytes);
    return true;
  }
  // Skips bytes that must still lie inside the stream.
  bool Skip(std::int64_t count) {
    if (count > size_ - position_) return false;
    position_ += count;
    return true;
  }
  // A UTF-16 string of `byteCount` bytes: its first 250 code units are kept, the rest skipped.
  bool String(std::size_t byteCount, std::u16string& text) {
    if (static_cast<std::int64_t>(byteCount) > size_ - position_) return false;
    const std::size_t units = std::min(byteCount / 2, kStringLimit);
    std::uint8_t bytes[kStringLimit * 2];
    if (!Bytes(bytes, units * 2)) return false;
    text.resize(units);
    for (std::size_t i = 0; i < units; ++i) text[i] = LittleEndian16(bytes + 2 * i);
    position_ += static_cast<std::int64_t>(byteCount - units * 2);
    return true;
  }

 private:
  TStreamWindow window_;
  std::int64_t size_;
  std::int64_t position_ = 0;
};

std::u16string Trim(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= 32) ++begin;
  while (end > begin && text[end - 1] <= 32) --end;
  return std::u16string(text.substr(begin, end - begin));
}

std::u16string UpperAscii(std::u16string text) {
  for (char16_t& unit : text) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  return text;
}

std::int32_t NumberOf(const std::u16string& text) {
  std::string narrow;
  for (char16_t unit : text) {
    if (unit >= 0x80) return 0;
    narrow.push_back(static_cast<char>(unit));
  }
  std::int64_t number = 0;
  return ParseDecimal(narrow, number) ? static_cast<std::int32_t>(number) : 0;
}

bool ReadFileProperties(TFieldReader& reader, std::int64_t start, TScratch& scratch) {
  reader.MoveTo(start + kMaximumBitRateAt);
  return reader.U32(scratch.maximumBitRate);
}

bool ReadStreamProperties(TFieldReader& reader, std::int64_t start, TScratch& scratch) {
  reader.MoveTo(start + kChannelsAt);
  return reader.U16(scratch.channels) && reader.U32(scratch.sampleRate) && reader.U32(scratch.byteRate);
}

bool ReadContentDescription(TFieldReader& reader, std::int64_t start, TScratch& scratch) {
  reader.MoveTo(start + kObjectHeaderSize);
  // Title, author, copyright, description, rating.
  std::array<std::uint16_t, 5> lengths{};
  for (std::uint16_t& length : lengths) {
    if (!reader.U16(length)) return false;
  }
  constexpr std::array<int, 5> kSlots = {kTitle, kArtist, -1, kComment, -1};
  std::u16string text;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (lengths[i] == 0) continue;
    if (!reader.String(lengths[i], text)) return false;
    if (kSlots[i] >= 0) scratch.texts[static_cast<std::size_t>(kSlots[i])] = text;
  }
  return true;
}

bool ReadExtendedContentDescription(TFieldReader& reader, std::int64_t start, TScratch& scratch) {
  reader.MoveTo(start + kObjectHeaderSize);
  std::uint16_t count = 0;
  if (!reader.U16(count)) return false;
  std::u16string name;
  std::u16string value;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint16_t nameLength = 0;
    std::uint16_t type = 0;
    std::uint16_t valueLength = 0;
    if (!reader.U16(nameLength) || !reader.String(nameLength, name) || !reader.U16(type) ||
        !reader.U16(valueLength))
      return false;
    if (type != 0) {
      // Numbers, flags and pictures are no use here.
      if (!reader.Skip(valueLength)) return false;
      continue;
    }
    if (!reader.String(valueLength, value)) return false;
    const std::u16string key = UpperAscii(Trim(name));
    for (const auto& [known, slot] : kDescriptorNames) {
      if (key == known) scratch.texts[slot] = value;
    }
  }
  return true;
}

}  // namespace

static_assert(StreamReader<TWMAfile>);

bool TWMAfile::Read(TStream& stream) {
  *this = TWMAfile();
  const std::int64_t fileSize = std::max<std::int64_t>(stream.Size(), 0);
  TFieldReader reader(stream, fileSize);
  TScratch scratch;

  std::uint8_t guid[16];
  if (!reader.Bytes(guid, sizeof guid)) return false;
  // Only an ASF header can make the file valid: anything else is some other format.
  if (std::memcmp(guid, kHeaderObject.data(), 16) != 0) return true;

  std::uint32_t objectCount = 0;
  if (!reader.Skip(8) || !reader.U32(objectCount) || !reader.Skip(2)) return false;
  for (std::uint32_t i = 0; i < objectCount; ++i) {
    const std::int64_t start = reader.Position();
    std::uint32_t size = 0;  // the low half of the 8-byte size is all that is used
    if (!reader.Bytes(guid, sizeof guid) || !reader.U32(size)) return false;
    if (size > fileSize - start) return false;
    // A zero size would read this same object again and again.
    if (size == 0) break;
    bool read = true;
    if (std::memcmp(guid, kFileProperties.data(), 16) == 0)
      read = ReadFileProperties(reader, start, scratch);
    else if (std::memcmp(guid, kStreamProperties.data(), 16) == 0)
      read = ReadStreamProperties(reader, start, scratch);
    else if (std::memcmp(guid, kContentDescription.data(), 16) == 0)
      read = ReadContentDescription(reader, start, scratch);
    else if (std::memcmp(guid, kExtendedContentDescription.data(), 16) == 0)
      read = ReadExtendedContentDescription(reader, start, scratch);
    if (!read) return false;
    reader.MoveTo(start + size);
  }

  if (!scratch.IsPlausible()) return true;
  valid_ = true;
  fileSize_ = fileSize;
  channels_ = static_cast<std::uint8_t>(scratch.channels);
  sampleRate_ = static_cast<std::int32_t>(scratch.sampleRate);
  duration_ = static_cast<double>(fileSize) * 8 / scratch.maximumBitRate;
  bitRate_ = static_cast<std::int32_t>(scratch.byteRate * 8 / 1000);
  title_ = Trim(scratch.texts[kTitle]);
  artist_ = Trim(scratch.texts[kArtist]);
  album_ = Trim(scratch.texts[kAlbum]);
  track_ = NumberOf(Trim(scratch.texts[kTrack]));
  year_ = Trim(scratch.texts[kYear]);
  genre_ = Trim(scratch.texts[kGenre]);
  comment_ = Trim(scratch.texts[kComment]);
  return true;
}

}  // namespace sonvira
