#include "logging/LoggingEvent.h"

namespace sonvira {

TLoggingEvent::TLoggingEvent(const TLevel& level, std::string message, std::exception_ptr exception)
    : level_(&level), message_(std::move(message)), timeStamp_(Clock().Now()), exception_(std::move(exception)) {}

std::string TLoggingEvent::ExceptionMessage() const {
  if (!exception_) return {};
  try {
    std::rethrow_exception(exception_);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace sonvira
