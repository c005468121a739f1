#pragma once
// The plug-in's line: "<time stamp>:<LEVEL> - <message>".
#include "logging/Layout.h"

namespace sonvira {

class TSVLogLayout : public TLayout {
 public:
  std::string FormatEvent(const TLoggingEvent& event) const override;
  std::string HeaderText() const override;

  // The user's short date, then a blank and the long time unless it is exactly midnight.
  static std::string TimeStampText(const TDateTime& time);
};

}  // namespace sonvira
