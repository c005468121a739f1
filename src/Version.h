#pragma once
// The plug-in's version, in one place every layer may read: the plug-in record's description,
// the update check, the configuration dialog and the DLL's version resource show it.
#define SONVIRA_VERSION "2.1.2"

// The resource compiler reads only the definition above.
#ifndef RC_INVOKED
namespace sonvira {

inline constexpr const char* SVVersion = SONVIRA_VERSION;

}  // namespace sonvira
#endif
