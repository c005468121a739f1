#pragma once
// Turns an event into one line of text.
#include <string>

#include "logging/LoggingEvent.h"

namespace sonvira {

class TLayout {
 public:
  virtual ~TLayout() = default;
  virtual std::string FormatEvent(const TLoggingEvent& event) const = 0;
  virtual std::string ContentType() const { return "text/plain"; }
  virtual std::string HeaderText() const { return {}; }
  virtual std::string FooterText() const { return {}; }
  virtual bool SkipsExceptions() const { return true; }
};

}  // namespace sonvira
