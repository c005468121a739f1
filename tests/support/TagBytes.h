#pragma once
// The bytes of the tags the readers meet (ID3v2, ID3v1, APE) and of silent MPEG audio to put
// them around, built by hand so that a test shows exactly what a reader is given, down to a
// wrong size or a missing header.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sonvira::test {

inline std::string BigEndian(std::uint64_t value, int count = 4) {
  std::string bytes;
  for (int i = count - 1; i >= 0; --i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string LittleEndian(std::uint64_t value, int count = 4) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Seven bits a byte, as ID3v2 writes its sizes.
inline std::string SyncSafe(std::uint32_t value) {
  std::string bytes;
  for (int shift = 21; shift >= 0; shift -= 7) bytes += static_cast<char>((value >> shift) & 0x7F);
  return bytes;
}

// The content of a text frame in ISO-8859-1 (encoding byte 0).
inline std::string Latin(const std::string& text) { return std::string(1, '\0') + text; }

// A frame of a version 2, 3 or 4 tag.
inline std::string Id3v2Frame(int version, const std::string& id, const std::string& content, char flags2 = 0) {
  const auto size = static_cast<std::uint32_t>(content.size());
  if (version == 2) return id + BigEndian(size, 3) + content;
  return id + (version == 4 ? SyncSafe(size) : BigEndian(size)) + '\0' + flags2 + content;
}

// The ten bytes in front, declaring `size` bytes behind them.
inline std::string Id3v2Header(int version, std::uint32_t size, char flags = 0) {
  return "ID3" + std::string{static_cast<char>(version), '\0', flags} + SyncSafe(size);
}

inline std::string Id3v2Tag(int version, const std::string& frames, std::size_t padding = 0, char flags = 0) {
  return Id3v2Header(version, static_cast<std::uint32_t>(frames.size() + padding), flags) + frames +
         std::string(padding, '\0');
}

// A tag of `size` bytes in all that holds nothing, for readers that only skip it.
inline std::string EmptyId3v2Tag(std::size_t size, int version = 3) { return Id3v2Tag(version, "", size - 10); }

// The fields of an ID3v1 tag; texts longer than their field are cut. Comment is the whole 30
// bytes, an ID3v1.1 track byte included.
struct TId3v1Fields {
  std::string Title{}, Artist{}, Album{}, Year{}, Comment{};
  unsigned char Genre = 255;
};

inline std::string Id3v1Field(const std::string& text, std::size_t size) {
  std::string bytes = text.substr(0, size);
  bytes.resize(size, '\0');
  return bytes;
}

inline std::string Id3v1Tag(const TId3v1Fields& fields) {
  return "TAG" + Id3v1Field(fields.Title, 30) + Id3v1Field(fields.Artist, 30) + Id3v1Field(fields.Album, 30) +
         Id3v1Field(fields.Year, 4) + Id3v1Field(fields.Comment, 30) + static_cast<char>(fields.Genre);
}

using TApeItems = std::vector<std::pair<std::string, std::string>>;

// A text item (flags 0).
inline std::string ApeItem(const std::string& key, const std::string& value) {
  return LittleEndian(value.size()) + LittleEndian(0) + key + '\0' + value;
}

// An APEv2 header or footer for these item bytes.
inline std::string ApeFrame(const std::string& items, std::uint32_t count, std::uint32_t flags) {
  return "APETAGEX" + LittleEndian(2000) + LittleEndian(items.size() + 32) + LittleEndian(count) +
         LittleEndian(flags) + std::string(8, '\0');
}

// Header (as version 2 writes it) when asked, items and footer; `count` overrides the item count.
inline std::string ApeTag(const TApeItems& items, bool header = true, std::int64_t count = -1) {
  std::string bytes;
  for (const auto& [key, value] : items) bytes += ApeItem(key, value);
  const auto n = static_cast<std::uint32_t>(count < 0 ? static_cast<std::int64_t>(items.size()) : count);
  return (header ? ApeFrame(bytes, n, 0xA0000000u) : "") + bytes + ApeFrame(bytes, n, header ? 0x80000000u : 0u);
}

// MPEG-1 layer III frames of silence, 128 kbit/s at 44.1 kHz: 417 bytes each, 38 a second.
inline std::string SilentMpegFrames(int count) {
  std::string frames;
  for (int i = 0; i < count; ++i) frames += std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
  return frames;
}

}  // namespace sonvira::test
