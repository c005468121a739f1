#include "platform/posix/LocaleCodePage.h"

#include <cstdlib>

namespace sonvira {

namespace {

struct TCodePageLanguages {
  std::string_view codePage;
  std::string_view languages;  // ISO 639 codes, each followed by a blank
};

// What Wine answers for each language; every other language gets Windows-1252.
constexpr TCodePageLanguages kCodePages[] = {
    {"CP1250", "bs cs hr hu pl ro sk sl sq tk "},
    {"CP1251", "ba be bg ky mk mn ru sah sr tg tt uk "},
    {"CP1253", "el "},
    {"CP1254", "az tr uz "},
    {"CP1255", "he "},
    {"CP1256", "ar ckb fa ku sd ug ur "},
    {"CP1257", "et lt lv "},
    {"CP1258", "vi "},
    {"CP874", "th "},
    {"CP932", "ja "},
    {"CP936", "zh "},
    {"CP949", "ko "},
    // Windows has no 8-bit code page for these; Wine gives them UTF-8.
    {"UTF-8",
     "am as bn bo chr dv dz gu hi hy ii ka kk km kn kok lo mi ml mr mt my ne om or pa ps sa si so st syr ta te ti "
     "ts ve yi "},
};

}  // namespace

std::string WindowsCodePageOfLocale(std::string_view locale) {
  // language[_COUNTRY][.charset][@modifier]
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  std::string_view country;
  if (const auto underscore = locale.find('_'); underscore != std::string_view::npos && underscore == language.size())
    country = locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
  std::string_view modifier;
  if (const auto at = locale.find('@'); at != std::string_view::npos) modifier = locale.substr(at + 1);

  // The scripts a language is written in, where it has more than one.
  if (modifier == "cyrillic") return "CP1251";
  if (language == "sr" && modifier == "latin") return "CP1250";
  if (language == "zh" && (country == "TW" || country == "HK" || country == "MO")) return "CP950";
  if (language.empty()) return "CP1252";
  for (const TCodePageLanguages& entry : kCodePages) {
    for (std::size_t at = entry.languages.find(language); at != std::string_view::npos;
         at = entry.languages.find(language, at + 1)) {
      const bool whole = (at == 0 || entry.languages[at - 1] == ' ') && entry.languages[at + language.size()] == ' ';
      if (whole) return std::string(entry.codePage);
    }
  }
  return "CP1252";
}

std::string UserLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

}  // namespace sonvira
