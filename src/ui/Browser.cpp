#include "ui/Browser.h"

#include <atomic>

#include "platform/Shell.h"

namespace sonvira {

namespace {
std::atomic<const TBrowserLauncher*> systemLauncher{nullptr};
}

std::string BrowserExecutable(const std::string& commandLine) {
  // Most browsers register a quoted path ("C:\Program Files\...\browser.exe" "%1"): read
  // literally, the rule below finds no program in it and nothing would ever open.
  if (!commandLine.empty() && commandLine.front() == '"') return commandLine.substr(1, commandLine.find('"', 1) - 1);
  const std::string beforeQuote = commandLine.substr(0, commandLine.find('"'));
  return beforeQuote.substr(0, beforeQuote.find(' '));
}

bool OpenInBrowser(const std::string& address, const TBrowserLauncher& launcher) {
  const std::string command = launcher.RegisteredCommand ? launcher.RegisteredCommand() : std::string();
  if (command.empty()) return false;
  // An empty program name would make the start fail; it fails silently.
  const std::string program = BrowserExecutable(command);
  if (!program.empty() && launcher.Start) launcher.Start(program, address);
  return true;
}

void SetBrowserLauncher(const TBrowserLauncher* launcher) { systemLauncher.store(launcher); }

bool OpenInBrowser(const std::string& address) {
  if (const TBrowserLauncher* launcher = systemLauncher.load()) return OpenInBrowser(address, *launcher);
  return Shell().OpenAddress(address);
}

}  // namespace sonvira
