#pragma once
// The hosts' command line:
//   (none)                                        the demo
//   [--host DIR] (--play FILE... | --playlist FILE) [--script "play;wait 3;next;stop;update All;quit"]
//   [--code-page NAME]
// The native host needs --host, the folder it plays the player's, and may be told the 8-bit
// code page of the texts; the Windows host is the player, its own folder being the player's
// folder, and has the system's code page.
#include <optional>
#include <string>
#include <vector>

#include "simplayer/SimScript.h"

namespace sonvira {

struct THostArguments {
  bool Demo = false;
  std::string Host;
  std::vector<std::string> Files;
  std::string Playlist;
  std::string Script;
  std::string CodePage;  // "": the system's
};

// Nothing when the command line is not one of the above (the caller prints the usage).
std::optional<THostArguments> ParseHostArguments(int argc, char** argv, bool native);
std::string HostUsage(const std::string& program, bool native);
// The playlist the arguments give; throws std::runtime_error for a playlist file it cannot read.
TSimScript HostPlaylist(const THostArguments& arguments);

}  // namespace sonvira
