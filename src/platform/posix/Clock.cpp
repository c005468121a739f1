/*
 * Reads the real-time clock into local date fields, and formats dates and times in the user's
 * locale. That locale is loaded once from the environment and never installed as the process's
 * global locale. SystemClock hands out one static clock.
 */
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include "platform/Clock.h"

namespace sonvira {

namespace {

// The user's regional settings without touching the process's global locale.
locale_t UserLocale() {
  // Built once, on first use. When the environment names a locale that cannot be loaded, the C
  // locale is used instead.
  static const locale_t locale = [] {
    locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    return user ? user : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return locale;
}

std::string Format(nl_item item, const TDateTime& t) {
  // Only the fields the formats use are filled; the rest stay zero.
  struct tm fields {};
  fields.tm_year = t.Year - 1900;
  fields.tm_mon = t.Month - 1;
  fields.tm_mday = t.Day;
  fields.tm_hour = t.Hour;
  fields.tm_min = t.Minute;
  fields.tm_sec = t.Second;
  fields.tm_wday = t.DayOfWeek;
  char text[128];
  // The locale's own date or time pattern serves as the format. strftime_l returns 0 when the text
  // does not fit in 128 bytes, which gives an empty string.
  const std::size_t n = strftime_l(text, sizeof text, nl_langinfo_l(item, UserLocale()), &fields, UserLocale());
  return std::string(text, n);
}

class TPosixClock : public TClock {
 public:
  TDateTime Now() const override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    TDateTime t;
    // tm counts years from 1900 and months from 0. Both are shifted here, and shifted back in
    // Format.
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec;
    // Nanoseconds become whole milliseconds by truncation: 999,999,999 ns gives 999.
    t.Millisecond = static_cast<int>(now.tv_nsec / 1000000);
    t.DayOfWeek = local.tm_wday;
    return t;
  }
  std::string FormatShortDate(const TDateTime& time) const override { return Format(D_FMT, time); }
  std::string FormatLongTime(const TDateTime& time) const override { return Format(T_FMT, time); }
};

}  // namespace

const TClock& SystemClock() {
  static const TPosixClock clock;
  return clock;
}

}  // namespace sonvira
