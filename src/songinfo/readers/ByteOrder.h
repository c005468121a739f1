#pragma once
// Numbers as song files store them, read from the bytes they start at.
#include <cstdint>

namespace sonvira {

inline std::uint16_t LittleEndian16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The first `count` bytes (at most four) as one big-endian number.
inline std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Four bytes of seven bits each, the top bit of every byte left out: ID3v2's sizes.
inline std::uint32_t SyncSafe(const std::uint8_t* bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 7) | (bytes[i] & 0x7Fu);
  return value;
}

}  // namespace sonvira
