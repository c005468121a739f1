/*
 * Supplies the system clock. Now reads the local wall time through GetLocalTime. The two
 * formatters render a TDateTime in the user's default locale, as a short date or a long time. Both
 * copy the TDateTime into a SYSTEMTIME field by field, then let FormatWith run the Windows call
 * twice, first for the buffer size and then for the text. SystemClock hands out one shared
 * instance.
 */
#include "platform/Clock.h"

#include <windows.h>

#include <string>

namespace sonvira {

namespace {

SYSTEMTIME ToSystemTime(const TDateTime& time) {
  SYSTEMTIME system{};
  system.wYear = static_cast<WORD>(time.Year);
  system.wMonth = static_cast<WORD>(time.Month);
  system.wDay = static_cast<WORD>(time.Day);
  system.wDayOfWeek = static_cast<WORD>(time.DayOfWeek);
  system.wHour = static_cast<WORD>(time.Hour);
  system.wMinute = static_cast<WORD>(time.Minute);
  system.wSecond = static_cast<WORD>(time.Second);
  system.wMilliseconds = static_cast<WORD>(time.Millisecond);
  return system;
}

// Calls a GetDateFormatA-like function twice: once for the size, once for the text.
template <typename Format>
std::string FormatWith(Format format) {
  const int size = format(nullptr, 0);
  // A size of zero or less means the call failed, for example on a date it rejects; the result is
  // then empty.
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  const int written = format(text.data(), size);
  if (written <= 0) return {};
  // For an eight-character date, written is 9, and the string keeps 8 characters.
  text.resize(static_cast<std::size_t>(written - 1));  // without the terminating zero
  return text;
}

class TSystemClock : public TClock {
 public:
  TDateTime Now() const override {
    SYSTEMTIME local;
    GetLocalTime(&local);
    TDateTime now;
    now.Year = local.wYear;
    now.Month = local.wMonth;
    now.Day = local.wDay;
    now.Hour = local.wHour;
    now.Minute = local.wMinute;
    now.Second = local.wSecond;
    now.Millisecond = local.wMilliseconds;
    now.DayOfWeek = local.wDayOfWeek;
    return now;
  }

  std::string FormatShortDate(const TDateTime& time) const override {
    const SYSTEMTIME system = ToSystemTime(time);
    return FormatWith([&](char* buffer, int size) {
      return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &system, nullptr, buffer, size);
    });
  }

  std::string FormatLongTime(const TDateTime& time) const override {
    const SYSTEMTIME system = ToSystemTime(time);
    return FormatWith([&](char* buffer, int size) {
      return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &system, nullptr, buffer, size);
    });
  }
};

}  // namespace

const TClock& SystemClock() {
  // Built on the first call and shared by every caller afterwards.
  static const TSystemClock clock;
  return clock;
}

}  // namespace sonvira
