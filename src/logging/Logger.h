#pragma once
// A logger: a level and the appenders it owns, in the order they were attached.
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logging/Appender.h"
#include "logging/Level.h"

namespace sonvira {

class TLogger {
 public:
  // A new logger is at DEBUG with no appenders.
  explicit TLogger(std::string name = "Root Logger");
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  const std::string& Name() const { return name_; }
  const TLevel& Level() const { return *level_; }
  void SetLevel(const TLevel& level) { level_ = &level; }

  // Takes ownership. The appender list changes only during set-up, before other threads log.
  void AttachAppender(std::unique_ptr<TAppender> appender);
  void RemoveAllAppenders() { appenders_.clear(); }
  std::size_t AppenderCount() const { return appenders_.size(); }
  TAppender& AppenderAt(std::size_t index) const { return *appenders_.at(index).second; }

  // Hands the message to every accepting appender when its level is at least the logger's.
  // An appender's failure (the log file cannot be opened) reaches the caller.
  void LogAt(const TLevel& level, const std::string& message) const;
  void LogError(const std::string& message) const { LogAt(TLevel::Error(), message); }
  void LogInfo(const std::string& message) const { LogAt(TLevel::Info(), message); }
  void LogDebug(const std::string& message) const { LogAt(TLevel::Debug(), message); }

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TAppender>>> appenders_;
  std::atomic<const TLevel*> level_;
  std::string name_;
};

}  // namespace sonvira
