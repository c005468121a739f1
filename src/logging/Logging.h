#pragma once
// The process's logging: the registry with its root logger, and the calls every part logs with.
#include <string>

#include "logging/Logger.h"

namespace sonvira {

// Makes the levels and the registry with its one entry "ROOT" -> the root logger. Safe to call
// again: the root logger stays the same object (whoever kept it still holds a live logger) and
// returns to its new state, at DEBUG with no appenders; its earlier appenders are freed. Call
// it again only while no other thread logs.
void InitLogging();
// The registry's first logger. It exists from first use and is never freed.
TLogger& RootLogger();

// The plug-in's start-up: InitLogging, the root logger at ALL, and a TSVFileAppender on
// `logFileName` attached to it. Throws TLogError when the log file cannot be opened; the root
// logger is then left without an appender.
TLogger& SetUpLogging(const std::string& logFileName);
// The plug-in's log file: "Plugins\Sonvira\sv_plug_in.log" below the player's folder.
std::string LogFileName();

// The root logger at ERROR, INFO and DEBUG.
void LogError(const std::string& message);
void LogInfo(const std::string& message);
void LogDebug(const std::string& message);

}  // namespace sonvira
