#pragma once
// The base of every log output: a layout, an optional threshold and a name.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "logging/Layout.h"
#include "logging/Level.h"
#include "logging/LoggingEvent.h"

namespace sonvira {

class TAppender {
 public:
  // Receives the appender's own complaints (a closed appender written to, no layout).
  using TErrorHandler = std::function<void(const std::string& message)>;

  explicit TAppender(std::unique_ptr<TLayout> layout = nullptr) : layout_(std::move(layout)) {}
  virtual ~TAppender() = default;
  TAppender(const TAppender&) = delete;
  TAppender& operator=(const TAppender&) = delete;

  virtual void WriteEvent(const TLoggingEvent& event) = 0;

  // Whether the logger hands it this event: open, and no threshold or the event at least at it.
  bool Accepts(const TLoggingEvent& event) const;

  const TLayout* Layout() const { return layout_.get(); }
  void SetLayout(std::unique_ptr<TLayout> layout) { layout_ = std::move(layout); }
  // Borrowed; nullptr lets every level through.
  const TLevel* Threshold() const { return threshold_; }
  void SetThreshold(const TLevel* threshold) { threshold_ = threshold; }
  void SetErrorHandler(TErrorHandler handler) { errorHandler_ = std::move(handler); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool IsClosed() const { return closed_; }
  void Close() { closed_ = true; }

 protected:
  void ReportError(const std::string& message) const;

 private:
  std::unique_ptr<TLayout> layout_;
  const TLevel* threshold_ = nullptr;
  TErrorHandler errorHandler_;
  std::string name_;
  std::atomic<bool> closed_ = false;
};

}  // namespace sonvira
