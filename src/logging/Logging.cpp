#include "logging/Logging.h"

#include <memory>
#include <utility>
#include <vector>

#include "logging/SVFileAppender.h"
#include "platform/HostPaths.h"

namespace sonvira {

namespace {

using TLoggerRegistry = std::vector<std::pair<std::string, std::unique_ptr<TLogger>>>;

// Never destroyed: the transfer thread may still log while static objects are torn down.
TLoggerRegistry& Registry() {
  static TLoggerRegistry* registry = [] {
    TLevel::All();  // the levels first, so that they are there before any logger borrows one
    auto* made = new TLoggerRegistry;
    made->emplace_back("ROOT", std::make_unique<TLogger>());
    return made;
  }();
  return *registry;
}

}  // namespace

void InitLogging() {
  TLogger& root = RootLogger();
  root.RemoveAllAppenders();
  root.SetLevel(TLevel::Debug());
}

TLogger& RootLogger() { return *Registry().front().second; }

TLogger& SetUpLogging(const std::string& logFileName) {
  InitLogging();
  TLogger& root = RootLogger();
  root.SetLevel(TLevel::All());
  root.AttachAppender(std::make_unique<TSVFileAppender>(logFileName));
  return root;
}

std::string LogFileName() { return HostFolder() + "Plugins\\Sonvira\\sv_plug_in.log"; }

void LogError(const std::string& message) { RootLogger().LogError(message); }
void LogInfo(const std::string& message) { RootLogger().LogInfo(message); }
void LogDebug(const std::string& message) { RootLogger().LogDebug(message); }

}  // namespace sonvira
