/*
 * Reads an APE tag from the end of a file. The 32-byte footer is looked for just before an ID3v1
 * tag when one is found, and otherwise at the very end. The footer gives the version, the size and
 * the item count, and the items are then walked forwards from the tag's start through a stream
 * window.
 */
#include "songinfo/readers/APETag.h"

#include <algorithm>
#include <cstring>

#include "io/StreamWindow.h"
#include "songinfo/readers/ByteOrder.h"
#include "songinfo/readers/StreamReader.h"
#include "songinfo/readers/TagText.h"

namespace sonvira {

namespace {

constexpr std::int64_t kFooterSize = 32;
constexpr std::int64_t kId3v1Size = 128;
constexpr std::size_t kValueLimit = 250;
constexpr std::int64_t kSmallestItem = 9;  // value size, flags, the key's zero byte
constexpr std::size_t kMaxTagRead = 1 << 20;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

static_assert(StreamReader<TAPETag>);

std::string TAPETag::ValueOf(const std::string& key) const {
  for (const TItem& item : Items) {
    if (SameKey(item.Key, key)) return item.Value;
  }
  return {};
}

bool TAPETag::Read(TStream& stream) {
  *this = TAPETag();
  const std::int64_t size = stream.Size();
  if (size < 0) return false;

  // An ID3v1 tag and the footer before it in one read.
  const std::int64_t tailStart = size - std::min(size, kId3v1Size + kFooterSize);
  std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
  if (stream.Seek(tailStart, SeekOrigin::Begin) != tailStart || !stream.ReadExact(tail.data(), tail.size()))
    return false;
  std::int64_t shift = 0;
  // E.g. in a 10000-byte file the footer starts at 9840 with an ID3v1 tag and at 9968 without one.
  if (size > kId3v1Size && std::memcmp(tail.data() + (tail.size() - kId3v1Size), "TAG", 3) == 0)
    shift = kId3v1Size;
  const std::int64_t footerStart = size - shift - kFooterSize;
  if (footerStart <= 0) return false;
  const auto* footer = reinterpret_cast<const std::uint8_t*>(tail.data() + (footerStart - tailStart));
  // A missing footer means there is no tag, which is not a failed read.
  if (std::memcmp(footer, "APETAGEX", 8) != 0) return true;

  found_ = true;
  Version = static_cast<std::int32_t>(LittleEndian32(footer + 8));
  TagSize = static_cast<std::int32_t>(LittleEndian32(footer + 12));
  const std::uint32_t count = LittleEndian32(footer + 16);

  // Items start behind the header, if there is one. An item count larger than the bytes
  // left could hold is not believed.
  const std::int64_t itemsStart = size - shift - TagSize;
  if (itemsStart < 0 || itemsStart >= size) return true;
  // Each item needs at least 9 bytes, so a count of 1000 with 90 bytes left gives 10 items. Items
  // the loop does not reach keep empty keys and values.
  Items.resize(static_cast<std::size_t>(std::min<std::int64_t>(count, (size - itemsStart) / kSmallestItem)));

  // This is TagSize held between 0 and 1 MiB, because footerStart + 32 equals size - shift.
  const auto ahead = static_cast<std::size_t>(
      std::clamp<std::int64_t>(footerStart + kFooterSize - itemsStart, 0, static_cast<std::int64_t>(kMaxTagRead)));
  TStreamWindow window(stream, size, 4096);
  std::int64_t position = itemsStart;
  std::string key;
  std::string value;
  for (TItem& item : Items) {
    std::uint8_t sizeAndFlags[8];
    // Four bytes of value size come first, then four flag bytes that are not used.
    if (!window.Copy(position, sizeAndFlags, sizeof sizeAndFlags, ahead)) break;
    const std::uint32_t valueSize = LittleEndian32(sizeAndFlags);
    position += 8;
    if (!window.CopyToZero(position, key, ahead)) break;
    position += static_cast<std::int64_t>(key.size()) + 1;
    // Only 250 bytes of a value are kept, but the position still moves past its full declared size
    // so the next item is found.
    const std::size_t valueCount = std::min<std::size_t>(valueSize, kValueLimit);
    if (!window.Copy(position, valueCount, value, ahead)) break;
    item.Key = TrimTagText(key);
    item.Value = TrimTagText(value);
    position += valueSize;
  }
  return true;
}

}  // namespace sonvira
