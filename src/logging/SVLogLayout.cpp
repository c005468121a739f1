/*
 * Builds the plug-in's log lines and its header line, each led by a time stamp in the user's date
 * and time formats taken from Clock().
 */
#include "logging/SVLogLayout.h"

namespace sonvira {

std::string TSVLogLayout::TimeStampText(const TDateTime& time) {
  const TClock& clock = Clock();
  std::string text = clock.FormatShortDate(time);
  if (!time.IsMidnight()) {
    text += ' ';
    text += clock.FormatLongTime(time);
  }
  return text;
}

std::string TSVLogLayout::FormatEvent(const TLoggingEvent& event) const {
  // No blank follows the colon, so a line reads "date time:LEVEL - message".
  return TimeStampText(event.TimeStamp()) + ":" + event.Level().Name() + " - " + event.Message();
}

std::string TSVLogLayout::HeaderText() const {
  return TimeStampText(Clock().Now()) + ": ### Starting logging process ###";
}

}  // namespace sonvira
