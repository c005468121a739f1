#pragma once
// Local time and the user's short date and long time formats.
#include <string>

namespace sonvira {

struct TDateTime {
  int Year = 0, Month = 0, Day = 0;  // Month and Day from 1
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  int DayOfWeek = 0;  // 0 Sunday
  bool IsMidnight() const { return Hour == 0 && Minute == 0 && Second == 0; }
  bool operator==(const TDateTime&) const = default;
};

class TClock {
 public:
  virtual ~TClock() = default;
  virtual TDateTime Now() const = 0;
  // The date in the user's short date format and the time in the user's long time format.
  virtual std::string FormatShortDate(const TDateTime& time) const = 0;
  virtual std::string FormatLongTime(const TDateTime& time) const = 0;
};

// The clock every part uses: the system's, unless a test has set another.
const TClock& Clock();
// Sets the clock (nullptr: the system's). The caller keeps ownership.
void SetClock(const TClock* clock);
const TClock& SystemClock();

// Formats with a Windows-style picture ("dd.MM.yyyy", "HH:mm:ss", "M/d/yy h:mm:ss tt").
std::string FormatDateTimePicture(const std::string& picture, const TDateTime& time);

// A clock that stands still at a set time with set pictures, for tests and tools.
class TFixedClock : public TClock {
 public:
  TFixedClock(TDateTime now, std::string datePicture, std::string timePicture)
      : now_(now), datePicture_(std::move(datePicture)), timePicture_(std::move(timePicture)) {}
  void Set(const TDateTime& now) { now_ = now; }
  TDateTime Now() const override { return now_; }
  std::string FormatShortDate(const TDateTime& time) const override;
  std::string FormatLongTime(const TDateTime& time) const override;

 private:
  TDateTime now_;
  std::string datePicture_, timePicture_;
};

}  // namespace sonvira
