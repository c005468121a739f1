#pragma once
// The plug-in's version, in one place every layer may read: the plug-in record's description,
// the update check and the configuration dialog show it.
#define SONVIRA_VERSION "2.1.2"

namespace sonvira {

inline constexpr const char* SVVersion = SONVIRA_VERSION;

}  // namespace sonvira
