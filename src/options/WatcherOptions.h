#pragma once
// The song watcher's global options, as the options file holds them. The values a watcher has
// before any file was read: the tray icon on, the plug-in off, everything else empty or 0.
// Texts are in the 8-bit code page.
#include <cstdint>
#include <string>

#include "lib/curl/ProxySettings.h"

namespace sonvira {

struct TWatcherOptions {
  bool SVShowIcon = true;        // "icon"
  bool SVShowDialog = false;     // "dialog"
  bool SVEnabled = false;        // "enabled"
  std::int32_t UpdateTime = 0;   // "updatetime", seconds from a player event to the check
  std::string image_size;        // "image": "small", "medium" or "large", as written
  std::string amazon_id;         // "amazon_id"
  std::string SVProxyAddress;    // "proxy" / "address"
  std::string SVProxyUsername;   // "proxy" / "username"
  std::string SVProxyPassword;   // "proxy" / "password"
  std::int32_t SVProxyPort = 0;  // "proxy" / "port", 0 for none

  // The proxy every HTTP transfer goes through.
  TProxySettings Proxy() const { return {SVProxyAddress, SVProxyPort, SVProxyUsername, SVProxyPassword}; }

  bool operator==(const TWatcherOptions&) const = default;
};

}  // namespace sonvira
