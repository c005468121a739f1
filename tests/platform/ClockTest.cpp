#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace sonvira {
namespace {

TEST(Clock, PicturesFormatLikeWindows) {
  // Wednesday 5 March 2008, 07:04:09 in the morning and 19:04:09 in the evening.
  const TDateTime morning{2008, 3, 5, 7, 4, 9, 0, 3};
  TDateTime evening = morning;
  evening.Hour = 19;
  const struct {
    const char* picture;
    TDateTime time;
    const char* text;
  } cases[] = {
      {"dd.MM.yyyy", morning, "05.03.2008"},
      {"d/M/yy", morning, "5/3/08"},
      {"ddd dddd MMM MMMM", morning, "Wed Wednesday Mar March"},
      {"HH:mm:ss", morning, "07:04:09"},
      {"H:m:s", morning, "7:4:9"},
      {"h:mm:ss tt", evening, "7:04:09 PM"},
      {"hh:mm t", morning, "07:04 A"},
      {"yyyy'-Jahr' ''d''", morning, "2008-Jahr '5'"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTimePicture(c.picture, c.time), c.text) << c.picture;
}

TEST(Clock, FixedClockStandsInForTheSystem) {
  const TDateTime pinned{2006, 12, 24, 18, 5, 9, 0, 0};
  TFixedClock fixed(pinned, "dd.MM.yyyy", "HH:mm:ss");
  SetClock(&fixed);
  EXPECT_EQ(Clock().Now(), pinned);
  EXPECT_EQ(Clock().FormatShortDate(pinned) + " " + Clock().FormatLongTime(pinned), "24.12.2006 18:05:09");
  SetClock(nullptr);
  EXPECT_EQ(&Clock(), &SystemClock());
}

TEST(Clock, SystemClockGivesTodayInTheUserFormats) {
  const TDateTime now = SystemClock().Now();
  EXPECT_GE(now.Year, 2024);
  EXPECT_TRUE(now.Month >= 1 && now.Month <= 12 && now.Day >= 1 && now.Day <= 31);
  const std::string date = SystemClock().FormatShortDate(now);
  EXPECT_NE(date.find(std::to_string(now.Year % 100)), std::string::npos) << date;
  EXPECT_FALSE(SystemClock().FormatLongTime(now).empty());
}

}  // namespace
}  // namespace sonvira
