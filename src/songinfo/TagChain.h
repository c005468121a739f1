#pragma once
// The refill of the song record from the player and the song's file.
#include <string>

#include "io/Stream.h"
#include "platform/Window.h"
#include "songinfo/SongInfo.h"

namespace sonvira {

// The file readers in their order; the first that takes the song ends the step. Reads the
// file named by the record's FileName, or `stream` in its place. True when a creator took
// the song.
bool FillFromFileTags(TSongInfo& song, TStream* stream = nullptr);
// The same record, and the class name of the creator that took the song (empty when none
// did) as the order decides it, at the cost of searching a Musepack file for MPEG audio.
std::string FillNamingCreator(TSongInfo& song, TStream* stream = nullptr);

// The folder image when the record has no picture yet. Throws TImageError for a folder.jpg
// that is no readable picture.
void FillFolderImage(TSongInfo& song);

// The player's answers, then (unless it is a stream) the file readers, then the folder image.
void RefillSongInfo(TSongInfo& song, WindowHandle mainWindow, WindowHandle libraryWindow);

}  // namespace sonvira
