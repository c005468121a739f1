// The system clock against the user's locale.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/Clock.h"

namespace sonvira {
namespace {

std::string LocalePicture(LCTYPE type) {
  char picture[128] = {};
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, picture, sizeof picture) > 0 ? picture : "";
}

TEST(Win32Clock, NowIsTheSystemsLocalTime) {
  SYSTEMTIME before;
  GetLocalTime(&before);
  const TDateTime now = SystemClock().Now();
  EXPECT_EQ(now.Year, before.wYear);
  EXPECT_GE(now.Year, 2024);
  EXPECT_TRUE(now.Month >= 1 && now.Month <= 12);
  EXPECT_TRUE(now.Day >= 1 && now.Day <= 31);
  EXPECT_TRUE(now.DayOfWeek >= 0 && now.DayOfWeek <= 6);
  EXPECT_TRUE(now.Hour >= 0 && now.Hour <= 23);
}

// The user's own pictures, put through the portable formatter, give what the system gives:
// today, and a date and an afternoon time whose every field differs.
TEST(Win32Clock, FormatsMatchTheUsersPictures) {
  const std::string datePicture = LocalePicture(LOCALE_SSHORTDATE);
  const std::string timePicture = LocalePicture(LOCALE_STIMEFORMAT);
  ASSERT_FALSE(datePicture.empty());
  ASSERT_FALSE(timePicture.empty());
  TDateTime fixed;
  fixed.Year = 2031, fixed.Month = 11, fixed.Day = 27, fixed.DayOfWeek = 4;
  fixed.Hour = 15, fixed.Minute = 4, fixed.Second = 9;
  for (const TDateTime& time : {SystemClock().Now(), fixed}) {
    SCOPED_TRACE(datePicture + " " + timePicture);
    const std::string date = SystemClock().FormatShortDate(time);
    const std::string clock = SystemClock().FormatLongTime(time);
    ASSERT_FALSE(date.empty());
    ASSERT_FALSE(clock.empty());
    // The year shows in two digits at least, the day in full.
    EXPECT_NE(date.find(std::to_string(time.Year % 100)), std::string::npos) << date;
    EXPECT_NE(date.find(std::to_string(time.Day)), std::string::npos) << date;
    EXPECT_EQ(date, FormatDateTimePicture(datePicture, time));
    EXPECT_EQ(clock, FormatDateTimePicture(timePicture, time));
  }
}

}  // namespace
}  // namespace sonvira
