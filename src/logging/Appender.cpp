#include "logging/Appender.h"

namespace sonvira {

bool TAppender::Accepts(const TLoggingEvent& event) const {
  return !closed_ && (threshold_ == nullptr || event.Level().AtLeast(threshold_));
}

void TAppender::ReportError(const std::string& message) const {
  if (errorHandler_) errorHandler_(message);
}

}  // namespace sonvira
