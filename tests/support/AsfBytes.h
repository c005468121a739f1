#pragma once
// The bytes of ASF (WMA) files, built by hand object by object, so that a test shows exactly
// what the WMA reader is given.
#include <cstdint>
#include <string>
#include <vector>

#include "support/TagBytes.h"

namespace sonvira::test {

// A GUID in its text form, laid out as ASF stores it (the first three fields little-endian).
inline std::string Guid(const std::string& text) {
  auto hex = [&](std::size_t at, int digits) { return std::stoull(text.substr(at, static_cast<std::size_t>(digits)), nullptr, 16); };
  std::string bytes = LittleEndian(hex(0, 8), 4) + LittleEndian(hex(9, 4), 2) + LittleEndian(hex(14, 4), 2);
  for (std::size_t at : {19, 21, 24, 26, 28, 30, 32, 34}) bytes += static_cast<char>(hex(at, 2));
  return bytes;
}

inline const std::string kHeaderGuid = Guid("75B22630-668E-11CF-A6D9-00AA0062CE6C");

inline std::string Object(const std::string& guidText, const std::string& body) {
  return Guid(guidText) + LittleEndian(24 + body.size(), 8) + body;
}

inline std::string FileProperties(std::uint32_t maximumBitRate) {
  return Object("8CABDCA1-A947-11CF-8EE4-00C00C205365", std::string(76, '\0') + LittleEndian(maximumBitRate, 4));
}

inline std::string StreamProperties(std::uint16_t channels, std::uint32_t sampleRate, std::uint32_t byteRate) {
  return Object("B7DC0791-A9B7-11CF-8EE6-00C00C205365",
                std::string(54, '\0') + LittleEndian(0x161, 2) + LittleEndian(channels, 2) + LittleEndian(sampleRate, 4) + LittleEndian(byteRate, 4) +
                    LittleEndian(0x2E7, 2) + LittleEndian(16, 2) + LittleEndian(0, 2));
}

// UTF-16 with its terminating zero, as writers store texts.
inline std::string Wide(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) bytes += LittleEndian(unit, 2);
  return bytes + std::string(2, '\0');
}

inline std::string ContentDescription(const std::vector<std::string>& strings) {  // five stored strings
  std::string lengths;
  std::string data;
  for (const std::string& s : strings) {
    lengths += LittleEndian(s.size(), 2);
    data += s;
  }
  return Object("75B22633-668E-11CF-A6D9-00AA0062CE6C", lengths + data);
}

struct TDescriptor {
  std::string name;  // stored bytes
  std::uint16_t type;
  std::string value;  // stored bytes
};

inline std::string ExtendedContent(const std::vector<TDescriptor>& descriptors) {
  std::string body = LittleEndian(descriptors.size(), 2);
  for (const TDescriptor& d : descriptors)
    body += LittleEndian(d.name.size(), 2) + d.name + LittleEndian(d.type, 2) + LittleEndian(d.value.size(), 2) + d.value;
  return Object("D2D0A440-E307-11D2-97F0-00A0C95EA850", body);
}

inline TDescriptor Text(const std::u16string& name, const std::u16string& value) { return {Wide(name), 0, Wide(value)}; }

inline std::string AudioObjects() { return FileProperties(128000) + StreamProperties(2, 44100, 16000); }

// The header object around `objects`, then data up to `totalSize`.
inline std::string AsfFile(const std::vector<std::string>& objects, std::size_t totalSize = 0, int countExtra = 0) {
  std::string inner;
  for (const std::string& o : objects) inner += o;
  std::size_t count = 0;  // an element may hold several objects
  for (std::size_t at = 0; at + 24 <= inner.size(); ++count)
    at += static_cast<unsigned char>(inner[at + 16]) | static_cast<unsigned char>(inner[at + 17]) << 8;
  std::string bytes = kHeaderGuid + LittleEndian(30 + inner.size(), 8) + LittleEndian(count + static_cast<std::size_t>(countExtra), 4) +
                      "\x01\x02" + inner;
  if (bytes.size() < totalSize) bytes += std::string(totalSize - bytes.size(), '\x5A');
  return bytes;
}

}  // namespace sonvira::test
