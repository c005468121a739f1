#pragma once
// The hosts' command line:
//   (none)                                        the demo
//   [--host DIR] (--play FILE... | --playlist FILE) [--script "play;wait 3;next;stop;update All;quit"]
// The native host needs --host, the folder it plays the player's; the Windows host is the
// player, its own folder being the player's folder, and takes none.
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
};

// Nothing when the command line is not one of the above (the caller prints the usage).
std::optional<THostArguments> ParseHostArguments(int argc, char** argv, bool needsHost);
std::string HostUsage(const std::string& program, bool needsHost);
// The playlist the arguments give; throws std::runtime_error for a playlist file it cannot read.
TSimScript HostPlaylist(const THostArguments& arguments);

}  // namespace sonvira
