#pragma once
// One logged message, stamped with the local time at which it was made.
#include <exception>
#include <string>

#include "logging/Level.h"
#include "platform/Clock.h"

namespace sonvira {

class TLoggingEvent {
 public:
  TLoggingEvent(const TLevel& level, std::string message, std::exception_ptr exception = nullptr);

  const TLevel& Level() const { return *level_; }
  const std::string& Message() const { return message_; }
  const TDateTime& TimeStamp() const { return timeStamp_; }
  bool HasException() const { return exception_ != nullptr; }
  // The attached error's message; empty without one.
  std::string ExceptionMessage() const;

 private:
  const TLevel* level_;
  std::string message_;
  TDateTime timeStamp_;
  std::exception_ptr exception_;
};

}  // namespace sonvira
