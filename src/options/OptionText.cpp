/*
 * Converts option texts to booleans and 32-bit integers; both accept one optional leading sign
 * before a run of ASCII digits.
 */
#include "options/OptionText.h"

#include <algorithm>
#include <cstdint>

namespace sonvira {

namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  // Only the letters of `text` are lowered, so `word` must be all lower case; other bytes compare
  // exactly.
  return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a) == b;
         });
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<bool> BooleanFromText(std::string_view text) {
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  // Any length of digits: "00" is false and a number too long for an integer still is not 0.
  std::string_view digits = text;
  // A sign on its own leaves no digits, which AllDigits rejects, so "-" and "+" give nothing.
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (!AllDigits(digits)) return std::nullopt;
  return digits.find_first_not_of('0') != std::string_view::npos;
}

std::optional<std::int32_t> IntegerFromText(std::string_view text) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (!AllDigits(digits)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Allowing up to INT32_MAX + 1 lets "-2147483648" through, and stopping here keeps a long run
    // of digits from overflowing the 64-bit sum.
    if (value > INT32_MAX + std::int64_t{1}) return std::nullopt;
  }
  if (negative) value = -value;
  // For example, "2147483648" gets through the loop but fails here, while "-2147483648" becomes
  // INT32_MIN.
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace sonvira
