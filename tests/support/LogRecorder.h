/*
 * Records each line the root logger writes, as "LEVEL message", for as long as the recorder lives.
 * The constructor calls InitLogging and then attaches an appender that refers back to this
 * recorder, and the destructor calls InitLogging again. One mutex guards the list, so appender
 * threads and readers can interleave. Readers take a copy under the lock.
 */
#pragma once
// The root logger's lines, recorded as "LEVEL message" while the recorder lives; lines may come
// from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "logging/Logging.h"

namespace sonvira::test {

class TLogRecorder {
 public:
  TLogRecorder() {
    InitLogging();
    RootLogger().AttachAppender(std::make_unique<TAppenderTo>(*this));
  }
  ~TLogRecorder() { InitLogging(); }
  // Deleted because the attached appender holds a reference to this object, so a copy's lines
  // would never fill.
  TLogRecorder(const TLogRecorder&) = delete;
  TLogRecorder& operator=(const TLogRecorder&) = delete;

  std::vector<std::string> Lines() const {
    const std::lock_guard guard(lock_);
    return lines_;
  }
  void Clear() {
    const std::lock_guard guard(lock_);
    lines_.clear();
  }
  std::string All() const {
    std::string all;
    for (const std::string& line : Lines()) all += line + "\n";
    return all;
  }
  // The lines that start with `prefix`.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    // Filters a snapshot, so the lock is not held during the loop.
    for (const std::string& line : Lines())
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

 private:
  class TAppenderTo : public TAppender {
   public:
    explicit TAppenderTo(TLogRecorder& recorder) : recorder_(recorder) {}
    void WriteEvent(const TLoggingEvent& event) override {
      const std::lock_guard guard(recorder_.lock_);
      recorder_.lines_.push_back(event.Level().Name() + " " + event.Message());
    }

   private:
    TLogRecorder& recorder_;
  };
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace sonvira::test
