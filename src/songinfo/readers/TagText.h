#pragma once
// Text helpers shared by the tag readers.
#include <cstdint>
#include <string>
#include <string_view>

namespace sonvira {

// Without leading and trailing bytes of code 0 to 32.
std::string TrimTagText(std::string_view text);

// The text of an ID3v2 text frame's content, encoding byte included: 8-bit text as it is,
// or (encoding 1) little-endian UTF-16 up to its first zero unit, without the units whose
// low byte is 0xFF (the byte-order mark), converted to the 8-bit code page. Trimmed.
std::string TagTextOf(std::string_view content);

// An optionally signed decimal integer in 32 bits and nothing else.
bool ParseDecimal(std::string_view text, std::int64_t& value);
// Only the digits 0 to 9, at least one.
bool ParseDigits(std::string_view text, std::int64_t& value);

}  // namespace sonvira
