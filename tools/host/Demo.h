#pragma once
// The hosts' demo: a player folder with the installed plug-in layout, one Local Save connection
// writing out/index.html one second after each player event, and three tagged songs with covers.
#include <filesystem>
#include <string>
#include <vector>

namespace sonvira {

constexpr char kDemoScript[] = "play;wait 3;next;wait 3;next;wait 3;stop;wait 2;quit";

// Lays out `demo` (the plug-in's files copied from `layout`, a Plugins\Sonvira folder) and
// returns the songs to play, in order. Songs already there are kept.
std::vector<std::filesystem::path> PrepareDemo(const std::filesystem::path& demo, const std::filesystem::path& layout);

// The name under which the plug-in sees a folder or file (see PlayerFileName).
std::string PlayerName(const std::filesystem::path& path);

}  // namespace sonvira
