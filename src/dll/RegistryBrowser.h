#pragma once
// The system's side of OpenInBrowser: the browser command registered for HTTP and the shell's
// "open" of the program it names.
#include <string>

#include "ui/Browser.h"

namespace sonvira {

// The default value of "HTTP\shell\open\command" below the classes root, opened for reading
// only, with environment variables expanded in an expandable text; "" when missing, empty or
// not text.
std::string RegisteredBrowserCommand();

// Reads the command as above and starts programs with ShellExecute ("open", no working folder,
// shown normally).
TBrowserLauncher RegistryBrowserLauncher();

}  // namespace sonvira
