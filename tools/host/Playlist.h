#pragma once
// What the simulated player plays, from a playlist file or a list of files. A playlist file, in
// UTF-8, gives entry by entry everything the player answers about it:
//
//   # the player: its version answer (hexadecimal) and whether it has a media library
//   version: 2095
//   library: no
//   # one entry per "file:" line: a song file (relative to the playlist's folder, or a Windows name)
//   # or a stream address
//   file: music/a.mp3
//   title: Alpha                 the title the playlist shows (default: the file's name)
//   info artist: The Testers     an extended-information field, answered by 290 and 296
//   length: 215                  seconds, -1 when not known
//   bitrate: 128                 kbit/s
//   position: 61000              play position in ms
//   rating: 4                    the media library's rating
//   playcount: 12                the library record's PLAYCOUNT text
//   inlibrary: no                the library has no record of the file
#include <string>
#include <vector>

#include "simplayer/SimScript.h"

namespace sonvira {

// Throws std::runtime_error naming the file and line of what it cannot read.
TSimScript ReadPlaylist(const std::string& fileName);
// One entry per file, titled with the file's name without its extension.
TSimScript PlaylistOfFiles(const std::vector<std::string>& files);

// A file's full name as the player hands it to plug-ins: a Windows path ("Z:\..." for a Unix
// path, as Wine shows it) in the 8-bit code page. Stream addresses ("scheme://...") and Windows
// names stay as they are.
std::string PlayerFileName(const std::string& path);

}  // namespace sonvira
