#pragma once
// "Check for updates": the version file from the plug-in's web site against this version.
#include <functional>
#include <string>

#include "lib/curl/ProxySettings.h"

namespace sonvira {

inline constexpr const char* kVersionFileAddress = "http://sonvira.example.org/sonvira/version.txt";
inline constexpr const char* kHomePageAddress = "http://sonvira.example.org/sonvira/";

// The body of a GET, as received; throws std::exception with the client's error text.
using TFetchText = std::function<std::string(const std::string& address, const TProxySettings& proxy)>;

// A GET through the proxy (its credentials go to the proxy only) that accepts "text/html, */*"
// and keeps cookies; an HTTP error status is a failure.
std::string FetchText(const std::string& address, const TProxySettings& proxy);

// The question asked when `available` is not exactly `current`.
std::string NewerVersionText(const std::string& current, const std::string& available);

// Fetches the version file and says what it found through the shell's message boxes; on "Yes"
// the home page opens in the browser. A failed fetch shows its error text.
void CheckForUpdates(const TFetchText& fetch, const TProxySettings& proxy, const std::string& current);

}  // namespace sonvira
