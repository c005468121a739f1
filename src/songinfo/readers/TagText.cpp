/*
 * Turns raw tag field bytes into trimmed 8-bit code page text, decoding little-endian UTF-16 when
 * the first byte is 1. It also parses decimal numbers with range checks.
 */
#include "songinfo/readers/TagText.h"

#include <cstdint>

#include "platform/CodePage.h"

namespace sonvira {

namespace {

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Converts unit by unit: a surrogate on its own (so a pair gives two replacement
// characters), runs of other units at once, which gives the same bytes.
std::string UnitsToAnsi(const std::u16string& units) {
  bool ascii = true;
  for (char16_t unit : units) ascii = ascii && unit < 0x80;
  // All-ASCII text is copied unit for unit, with no conversion.
  if (ascii) return std::string(units.begin(), units.end());
  std::string out;
  std::size_t runStart = 0;
  // Runs one step past the end so the last run is flushed; each surrogate flushes the run before
  // it.
  for (std::size_t i = 0; i <= units.size(); ++i) {
    if (i < units.size() && !IsSurrogate(units[i])) continue;
    if (i > runStart) out += Utf16ToAnsi(std::u16string_view(units).substr(runStart, i - runStart));
    if (i < units.size()) out += Utf16ToAnsi(std::u16string_view(units).substr(i, 1));
    runStart = i + 1;
  }
  return out;
}

}  // namespace

std::string TrimTagText(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string TagTextOf(std::string_view content) {
  if (content.empty() || content[0] != 1) return TrimTagText(content);
  std::u16string units;
  units.reserve((content.size() - 1) / 2);
  // Pairs start after the marker byte. An odd trailing byte is dropped, a 0x0000 unit ends the
  // text, and a unit with low byte 0xFF is skipped.
  for (std::size_t i = 1; i + 1 < content.size(); i += 2) {
    const auto low = static_cast<unsigned char>(content[i]);
    const auto high = static_cast<unsigned char>(content[i + 1]);
    if (low == 0 && high == 0) break;
    if (low == 0xFF) continue;
    units.push_back(static_cast<char16_t>(low | (high << 8)));
  }
  return TrimTagText(UnitsToAnsi(units));
}

bool ParseDecimal(std::string_view text, std::int64_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::int64_t magnitude = 0;
  if (!ParseDigits(text, magnitude)) return false;
  value = negative ? -magnitude : magnitude;
  // Only 32-bit results are accepted, though value is set either way; e.g. "2147483648" stores
  // that number and returns false.
  return value >= INT32_MIN && value <= INT32_MAX;
}

bool ParseDigits(std::string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  std::int64_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Stops before result*10+9 could pass INT64_MAX, so an overlong digit string fails instead of
    // overflowing.
    if (result > (INT64_MAX - 9) / 10) return false;
    result = result * 10 + (c - '0');
  }
  value = result;
  return true;
}

}  // namespace sonvira
