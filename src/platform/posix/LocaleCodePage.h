#pragma once
// The 8-bit code page Windows gives programs for the user's language, chosen from a POSIX
// locale name the way Wine chooses it, so that the tools read and write texts as the plug-in
// does on a Windows set to that language.
#include <string>
#include <string_view>

namespace sonvira {

// The iconv name of that code page for a locale name such as "ru_RU.UTF-8", "sr_RS@latin",
// "C" or "": "CP1251", "CP1250", "CP1252" (C, POSIX and every language not listed); "UTF-8"
// for the languages Windows writes in Unicode only.
std::string WindowsCodePageOfLocale(std::string_view locale);

// The user's locale for character types as the environment names it (LC_ALL, LC_CTYPE, then
// LANG), also when that locale is not installed.
std::string UserLocaleName();

}  // namespace sonvira
