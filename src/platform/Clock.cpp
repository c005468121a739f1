/*
 * Keeps the process-wide clock choice and formats Windows-style date and time pictures. Clock()
 * reads an atomic pointer set by SetClock and falls back to the system clock while it is null, so
 * a set clock must outlive its use. FormatDateTimePicture copies quoted text and replaces each run
 * of one pattern letter by the field it names; TFixedClock formats both its date and time this
 * way.
 */
#include "platform/Clock.h"

#include <atomic>
#include <cstdio>

namespace sonvira {

namespace {

std::atomic<const TClock*> current{nullptr};

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Zero-pads to the width; wider values keep all their digits.
std::string Number(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// An index outside the table gives empty text; the abbreviation is the first three letters.
std::string Name(const char* const* names, int count, int index, bool abbreviated) {
  if (index < 0 || index >= count) return {};
  std::string name = names[index];
  return abbreviated ? name.substr(0, 3) : name;
}

}  // namespace

const TClock& Clock() {
  const TClock* clock = current.load();
  return clock ? *clock : SystemClock();
}

void SetClock(const TClock* clock) { current.store(clock); }

std::string FormatDateTimePicture(const std::string& picture, const TDateTime& t) {
  std::string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {  // '' is one quote
      out += '\'';
      i += 2;
      continue;
    }
    // An unclosed quote runs to the end of the picture.
    if (c == '\'') {  // quoted text; '' inside is one quote
      ++i;
      while (i < picture.size()) {
        if (picture[i] == '\'') {
          if (i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += picture[i++];
      }
      continue;
    }
    // The run length picks the form: "dd" is n = 2.
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'd':
        // Day 5 gives "5" for "d" and "05" for "dd"; three letters name the weekday briefly, four
        // or more in full.
        if (n <= 2) out += Number(t.Day, n);
        else out += Name(kDayNames, 7, t.DayOfWeek, n == 3);
        break;
      case 'M':
        if (n <= 2) out += Number(t.Month, n);
        else out += Name(kMonthNames, 12, t.Month - 1, n == 3);
        break;
      case 'y':
        // Three or more letters give four digits, so year 987 with "yyyy" becomes "0987".
        if (n <= 2) out += Number(t.Year % 100, n);
        else out += Number(t.Year, 4);
        break;
      case 'h': {
        // Hours 0 and 12 show as 12, and hour 13 as 1.
        const int hour12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
        out += Number(hour12, n >= 2 ? 2 : 1);
        break;
      }
      case 'H': out += Number(t.Hour, n >= 2 ? 2 : 1); break;
      case 'm': out += Number(t.Minute, n >= 2 ? 2 : 1); break;
      case 's': out += Number(t.Second, n >= 2 ? 2 : 1); break;
      case 't': {
        const std::string marker = t.Hour < 12 ? "AM" : "PM";
        // A single "t" gives only "A" or "P".
        out += n == 1 ? marker.substr(0, 1) : marker;
        break;
      }
      // Every other character, separators included, is copied as often as it repeats.
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

std::string TFixedClock::FormatShortDate(const TDateTime& time) const {
  return FormatDateTimePicture(datePicture_, time);
}

std::string TFixedClock::FormatLongTime(const TDateTime& time) const {
  return FormatDateTimePicture(timePicture_, time);
}

}  // namespace sonvira
