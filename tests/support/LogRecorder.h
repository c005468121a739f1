#pragma once
// The root logger's lines, recorded as "LEVEL message" while the recorder lives.
#include <memory>
#include <string>
#include <vector>

#include "logging/Logging.h"

namespace sonvira::test {

class TLogRecorder {
 public:
  TLogRecorder() {
    InitLogging();
    RootLogger().AttachAppender(std::make_unique<TAppenderTo>(lines_));
  }
  ~TLogRecorder() { InitLogging(); }
  TLogRecorder(const TLogRecorder&) = delete;
  TLogRecorder& operator=(const TLogRecorder&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  std::string All() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }
  // The lines that start with `prefix`.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines_)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

 private:
  class TAppenderTo : public TAppender {
   public:
    explicit TAppenderTo(std::vector<std::string>& lines) : lines_(lines) {}
    void WriteEvent(const TLoggingEvent& event) override {
      lines_.push_back(event.Level().Name() + " " + event.Message());
    }

   private:
    std::vector<std::string>& lines_;
  };
  std::vector<std::string> lines_;
};

}  // namespace sonvira::test
