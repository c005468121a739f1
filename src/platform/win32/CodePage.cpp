/*
 * Converts text between UTF-16, UTF-8 and a process-wide ANSI code page. That page follows the
 * system's until SetAnsiCodePage pins another one by name. Every conversion passes through UTF-16,
 * with MultiByteToWideChar or WideCharToMultiByte called once for the size and once for the text.
 * On the way out, a character the target page lacks becomes a single "?", and surrogate pairs are
 * collapsed first so each pair counts as one character. AnsiCodePageName gives the current page a
 * name that CodePageNumber can read back.
 */
#include "platform/CodePage.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <stdexcept>
#include <string>

namespace sonvira {

namespace {

// CP_ACP unless a code page was pinned.
std::atomic<UINT> ansiCodePage{CP_ACP};

int CheckedLength(std::size_t size) {
  // The Windows conversion calls take int lengths, so text longer than INT_MAX is refused with an
  // exception instead of being cut short.
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long to convert");
  return static_cast<int>(size);
}

std::u16string ToUtf16(UINT codePage, std::string_view text) {
  // Empty input returns early, because a zero length would make the size query fail.
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  // The length is passed explicitly, so no terminating zero is counted and none ends up in the
  // result.
  const int size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(size), u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, reinterpret_cast<wchar_t*>(wide.data()), size);
  return wide;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Code pages that hold characters beyond the 16-bit plane.
bool HoldsAllCharacters(UINT codePage) { return codePage == CP_UTF8 || codePage == CP_UTF7 || codePage == 54936; }

// A character written as a surrogate pair must become one "?", not one per half: the pair
// turns into one character that no code page holds.
std::u16string OneUnitPerCharacter(std::u16string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a high half directly followed by a low half is a pair. A lone surrogate is kept as it
    // is.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // For example, the units "a", high and low become "a", U+FFFF: two units, which come out as
      // "a?".
      units += u'\uFFFF';
      ++i;
    } else {
      units += text[i];
    }
  }
  return units;
}

// Code pages whose conversion takes neither flags nor a replacement character.
bool TakesNoFlags(UINT codePage) {
  return codePage == CP_UTF8 || codePage == CP_UTF7 || codePage == 54936 || codePage == 42 ||
         (codePage >= 50220 && codePage <= 50229) || (codePage >= 57002 && codePage <= 57011);
}

std::string FromUtf16(UINT codePage, std::u16string_view text) {
  if (text.empty()) return {};
  // CP_ACP is resolved to the real page only to choose the flags and whether to collapse pairs;
  // the conversion itself still receives codePage.
  const UINT actual = codePage == CP_ACP ? GetACP() : codePage;
  std::u16string collapsed;
  // The copy is made only when a high surrogate occurs and the page cannot hold it, so most text
  // is converted without copying.
  if (!HoldsAllCharacters(actual) && std::any_of(text.begin(), text.end(), IsHighSurrogate)) {
    collapsed = OneUnitPerCharacter(text);
    text = collapsed;
  }
  const int length = CheckedLength(text.size());
  const auto* source = reinterpret_cast<const wchar_t*>(text.data());
  // No best fit: a character the code page lacks becomes "?", never a look-alike letter.
  const bool plain = TakesNoFlags(actual);
  // These pages accept only zero flags and no default character, so both are left out for them.
  const DWORD flags = plain ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* defaultChar = plain ? nullptr : "?";
  const int size = WideCharToMultiByte(codePage, flags, source, length, nullptr, 0, defaultChar, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, source, length, bytes.data(), size, defaultChar, nullptr);
  return bytes;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// A code page number from a name, 0 when the name is not one.
UINT CodePageNumber(const std::string& name) {
  std::string text = Lower(name);
  // Names are compared in lower case, so "UTF-8" and "utf8" both give CP_UTF8.
  if (text == "utf-8" || text == "utf8") return CP_UTF8;
  if (text == "us-ascii" || text == "ascii") return 20127;
  if (StartsWith(text, "iso-8859-")) {
    const std::string part = text.substr(9);
    if (part.empty() || part.size() > 2 || part.find_first_not_of("0123456789") != std::string::npos) return 0;
    // Only one or two digits are accepted. "iso-8859-15" gives 28590 + 15 = 28605.
    return 28590 + static_cast<UINT>(std::stoul(part));
  }
  for (std::string_view prefix : {"windows-", "cp"}) {
    if (StartsWith(text, prefix)) {
      text.erase(0, prefix.size());
      break;
    }
  }
  // After a "windows-" or "cp" prefix is stripped, at most five digits may remain. "cp437" gives
  // 437, and a bare "1252" gives 1252.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<UINT>(std::stoul(text));
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view text) { return ToUtf16(ansiCodePage.load(), text); }
std::string Utf16ToAnsi(std::u16string_view text) { return FromUtf16(ansiCodePage.load(), text); }
std::u16string Utf8ToUtf16(std::string_view text) { return ToUtf16(CP_UTF8, text); }
std::string Utf16ToUtf8(std::u16string_view text) { return FromUtf16(CP_UTF8, text); }
// Each of these conversions reads the pinned page once, so a concurrent SetAnsiCodePage affects
// only later calls.
std::string AnsiToUtf8(std::string_view text) { return Utf16ToUtf8(AnsiToUtf16(text)); }
std::string Utf8ToAnsi(std::string_view text) { return Utf16ToAnsi(Utf8ToUtf16(text)); }

bool SetAnsiCodePage(const std::string& name) {
  // An empty name unpins the page, and the system's code page applies again.
  if (name.empty()) {
    ansiCodePage.store(CP_ACP);
    return true;
  }
  const UINT number = CodePageNumber(name);
  // An unknown name, or a page the system does not support, leaves the current setting unchanged
  // and reports false.
  if (number == 0 || !IsValidCodePage(number)) return false;
  ansiCodePage.store(number);
  return true;
}

std::string AnsiCodePageName() {
  UINT number = ansiCodePage.load();
  // The name describes the page actually in use, never CP_ACP itself.
  if (number == CP_ACP) number = GetACP();
  if (number == CP_UTF8) return "utf-8";
  // Appended rather than prepended: GCC 12 warns falsely about `"text" + std::string`.
  std::string name;
  // For example, 1252 gives "windows-1252" and 437 gives "cp437", and CodePageNumber reads both
  // back to the same number.
  if (number == 874 || (number >= 1250 && number <= 1258)) {
    name = "windows-";
  } else if (number > 28590 && number < 28606) {
    name = "iso-8859-";
    // 28605 becomes "iso-8859-15", the name CodePageNumber turns back into 28605.
    number -= 28590;
  } else {
    name = "cp";
  }
  name += std::to_string(number);
  return name;
}

}  // namespace sonvira
