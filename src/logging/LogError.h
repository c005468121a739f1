#pragma once
// The one error the logging library raises: a log file it cannot open or write, a missing level.
#include <stdexcept>
#include <string>

namespace sonvira {

class TLogError : public std::runtime_error {
 public:
  explicit TLogError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sonvira
