/*
 * Turns the hosts' command line into THostArguments, gives the usage text, and builds the playlist
 * from the parsed arguments. ParseHostArguments is called first. HostPlaylist then turns either
 * the --play files or the --playlist file into the script's playlist.
 */
#include "host/HostArguments.h"

#include "host/Demo.h"
#include "host/Playlist.h"

namespace sonvira {

std::optional<THostArguments> ParseHostArguments(int argc, char** argv, bool native) {
  THostArguments arguments;
  // The demo script is the default and stays in place when no --script is given.
  arguments.Script = kDemoScript;
  if (argc == 1) {
    arguments.Demo = true;
    return arguments;
  }
  // --play takes every following argument up to the next one starting with "--", so "--play a.mp3
  // b.mp3 --script x" gives two files and then reads the script.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // --host and --code-page count only for the native host; for the other host they fall to the
    // final else. An option that takes a value also falls there when it is the last argument,
    // because i + 1 < argc is false.
    if (arg == "--host" && native && i + 1 < argc) {
      arguments.Host = argv[++i];
    } else if (arg == "--code-page" && native && i + 1 < argc) {
      arguments.CodePage = argv[++i];
    } else if (arg == "--script" && i + 1 < argc) {
      arguments.Script = argv[++i];
    } else if (arg == "--playlist" && i + 1 < argc) {
      arguments.Playlist = argv[++i];
    } else if (arg == "--play") {
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) arguments.Files.emplace_back(argv[++i]);
    } else {
      // An unknown option, or an option missing its value, makes the whole command line invalid.
      return std::nullopt;
    }
  }
  if (native && arguments.Host.empty()) return std::nullopt;
  // Both --play files and a --playlist, or neither of them, are rejected.
  if (arguments.Files.empty() == arguments.Playlist.empty()) return std::nullopt;  // exactly one of them
  return arguments;
}

std::string HostUsage(const std::string& program, bool native) {
  const std::string host = native ? " --host DIR" : "";
  return "usage: " + program + "    play the demo in ./demo\n       " + program + host +
         " (--play FILE... | --playlist FILE) [--script \"play;wait 3;next;stop;update All;quit\"]\n" +
         (native ? "       [--code-page NAME]  the 8-bit code page of the texts (e.g. windows-1252);\n"
                   "                           default: the one Windows uses for the locale's language\n"
                 : "") +
         "script commands: play stop pause next playlist \"wait SECONDS\" menu \"update NAME\" windows close quit\n";
}

TSimScript HostPlaylist(const THostArguments& arguments) {
  return arguments.Playlist.empty() ? PlaylistOfFiles(arguments.Files) : ReadPlaylist(arguments.Playlist);
}

}  // namespace sonvira
