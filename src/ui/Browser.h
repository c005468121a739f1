#pragma once
// Opening a web address with the browser the system has registered for HTTP.
#include <functional>
#include <string>

namespace sonvira {

// Where the registered browser command comes from and how a program is started. The Win32 layer
// reads the default value of "\HTTP\shell\open\command" below the classes root and starts the
// program with the "open" operation.
struct TBrowserLauncher {
  // The registered command line; "" when it is missing or empty.
  std::function<std::string()> RegisteredCommand;
  // Starts `program` with `parameters`, no working folder, shown normally.
  std::function<void(const std::string& program, const std::string& parameters)> Start;
};

// The program of a registered command line: the text before its first double quote, and of that
// the text before its first blank; for a command that starts with a quote, the quoted text.
std::string BrowserExecutable(const std::string& commandLine);

// False when no command is registered. A command that names no program opens nothing but still
// counts as found.
bool OpenInBrowser(const std::string& address, const TBrowserLauncher& launcher);

// The launcher OpenInBrowser(address) uses; nullptr: none, and the shell opens the address.
// The caller keeps ownership.
void SetBrowserLauncher(const TBrowserLauncher* launcher);
bool OpenInBrowser(const std::string& address);

}  // namespace sonvira
