#pragma once
// The options file, Plugins\Sonvira\config\sonvira.xml below the player's folder: its names,
// the default file and the global options it holds.
#include <string>

#include "options/WatcherOptions.h"

namespace sonvira {

// The document type the options file declares, and the DTD it is validated with.
inline constexpr const char* kOptionsPublicId = "-//Sonvira//DTD Config 2.0//EN";
// Written into the document type declaration only; nothing ever fetches it.
inline constexpr const char* kOptionsSystemId = "http://sonvira.example.org/sonvira/dtd/config.dtd";

// The host's folder + "Plugins\Sonvira\config\sonvira.xml" when the host executable's path ends
// with "winamp.exe" (case included); otherwise the bare "sonvira.xml" in the current folder.
std::string OptionsFileName();
// The host's folder + "Plugins\Sonvira\dtd\sonvira.dtd".
std::string DtdFileName();

// Writes the default file over OptionsFileName(), in one step; a missing folder is created.
// Throws TXmlError when it cannot be written.
void CreateDefaultOptions();

// Fills the options that OptionsFileName() states; an option whose element is missing keeps
// its value. A missing or unreadable file, or one without "Options", leaves the tray icon on
// and the plug-in off. A value that does not convert is logged and the option kept.
void LoadOptions(TWatcherOptions& options);

}  // namespace sonvira
