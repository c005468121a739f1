#pragma once
// Conversions between the system's 8-bit ("ANSI") code page, UTF-8 and UTF-16.
// Characters the target cannot hold become "?".
#include <string>
#include <string_view>

namespace sonvira {

std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
std::u16string AnsiToUtf16(std::string_view text);
std::string Utf16ToAnsi(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Pins the 8-bit code page by name ("windows-1252", "cp1252", "1252"); "" is the system's.
// Returns false (and keeps the current one) for a name the platform does not know.
bool SetAnsiCodePage(const std::string& name);
// The name of the code page in use, for messages.
std::string AnsiCodePageName();

}  // namespace sonvira
