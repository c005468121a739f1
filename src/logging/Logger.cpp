#include "logging/Logger.h"

#include "logging/LogLog.h"
#include "logging/LoggingEvent.h"

namespace sonvira {

TLogger::TLogger(std::string name) : level_(&TLevel::Debug()), name_(std::move(name)) {
  TLogLog::InternalDebug("Logger created - name=" + name_ + ", level=" + Level().Name());
}

void TLogger::AttachAppender(std::unique_ptr<TAppender> appender) {
  if (!appender) return;
  const std::string appenderName = appender->Name();
  appenders_.emplace_back(appenderName, std::move(appender));
  TLogLog::InternalDebug("Appender added to " + name_ + ", named " + appenderName);
}

void TLogger::LogAt(const TLevel& level, const std::string& message) const {
  const TLoggingEvent event(level, message);
  if (!level.AtLeast(level_)) return;
  for (const auto& [appenderName, appender] : appenders_)
    if (appender->Accepts(event)) appender->WriteEvent(event);
}

}  // namespace sonvira
