/*
 * Encodes bytes as base64 in one pass over whole three-byte groups, then encodes the one or two
 * bytes left over.
 */
#include "images/Base64.h"

namespace sonvira {

std::string Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t n = bytes.size();
  // The length is known in advance, so the text is made in one buffer of exactly that size.
  std::string text((n + 2) / 3 * 4, '=');
  std::size_t out = 0;
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
    text[out++] = kAlphabet[group >> 18 & 63];
    text[out++] = kAlphabet[group >> 12 & 63];
    text[out++] = kAlphabet[group >> 6 & 63];
    text[out++] = kAlphabet[group & 63];
  }
  // The text starts as all "=", so padding is whatever is not overwritten. For example, 4 bytes
  // give 8 characters: the last byte writes two and "==" remains, while 5 bytes write three and
  // leave one "=".
  if (i < n) {
    const unsigned first = static_cast<unsigned char>(bytes[i]);
    const unsigned second = i + 1 < n ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned group = first << 16 | second << 8;
    text[out++] = kAlphabet[group >> 18 & 63];
    text[out++] = kAlphabet[group >> 12 & 63];
    if (i + 1 < n) text[out] = kAlphabet[group >> 6 & 63];
  }
  return text;
}

}  // namespace sonvira
