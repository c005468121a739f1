/*
 * Encodes byte by byte. A byte in the style's kept set (ASCII letters, digits and the style's
 * extras) is copied, a blank becomes the style's blank text, and every other byte becomes "%" and
 * two upper-case hexadecimal digits.
 */
#include "lib/curl/PercentEncode.h"

namespace sonvira {

namespace {

struct TStyle {
  std::string_view Kept;   // besides the ASCII letters and digits
  std::string_view Blank;  // how a blank is written
};

// In the order of TPercentStyle.
constexpr TStyle kStyles[] = {
    {".[]", "%20"},
    {"!$'()*-.@_", "+"},
    {"!\"$&'()+,-./:;=?@\\^_`{|}~\x7F\x80", "%20"},
    {"/:!'()*-._~", "%20"},
};

bool Keeps(const TStyle& style, unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         style.Kept.find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string PercentEncode(std::string_view text, TPercentStyle style) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const TStyle& rule = kStyles[static_cast<int>(style)];
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (Keeps(rule, byte)) {
      encoded += c;
    } else if (c == ' ') {
      encoded += rule.Blank;
    } else {
      encoded += '%';
      // Example: 0xE9 becomes "%E9"; the high four bits pick the first digit and the low four the
      // second.
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

}  // namespace sonvira
