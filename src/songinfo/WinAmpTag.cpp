/*
 * Asks the player, by messages to its main and media library windows, about the current playlist
 * entry and fills the record from the answers. The file name comes first and resets the record. A
 * stream then gets only its playlist title, while a file gets the player's tag texts, library
 * rating, play count and size. Both get position, length, bit rate and start time.
 */
#include "songinfo/WinAmpTag.h"

#include <charconv>

#include "logging/SVLogLayout.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "player/MediaLibrary.h"
#include "player/WinampMessages.h"

namespace sonvira {

namespace {

// The play count is 1 when the library does not know the file or gives no number.
std::int32_t PlayCountOf(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "7" gives 7; "7x" leaves end short of the text's end and gives 1.
  return text.empty() || error != std::errc() || end != text.data() + text.size() ? 1 : value;
}

}  // namespace

// The same time stamp text as the log's.
std::string StartTimeText() { return TSVLogLayout::TimeStampText(Clock().Now()); }

bool TWinAmpTag::Fill(TSongInfo& song) {
  const auto position = static_cast<WParam>(SendIpc(mainWindow_, IPC_GETLISTPOS, 0));
  // Sets the name and clears the previous song, PlayCount excepted.
  song.SetFileName(GetIpcString(mainWindow_, IPC_GETPLAYLISTFILE, position));

  const bool stream = song.FileName.rfind("http://", 0) == 0;
  if (stream) {
    song.Title = GetIpcString(mainWindow_, IPC_GETPLAYLISTTITLE, position);
  } else {
    song.Title = GetExtendedFileInfoByVersion(mainWindow_, "title");
    song.Artist = GetExtendedFileInfoByVersion(mainWindow_, "artist");
    song.Track = GetExtendedFileInfoByVersion(mainWindow_, "track");
    song.Year = GetExtendedFileInfoByVersion(mainWindow_, "Year");
    song.ImageUrl.clear();
    song.Album = GetExtendedFileInfoByVersion(mainWindow_, "album");
    song.Genre = GetExtendedFileInfoByVersion(mainWindow_, "genre");
    song.Comment = GetExtendedFileInfoByVersion(mainWindow_, "comment");
    song.Rating = GetLibraryRating(libraryWindow_);
    song.PlayCount = PlayCountOf(GetLibraryPlayCount(mainWindow_, libraryWindow_));
    song.Size = std::to_string(FindFileSize(song.FileName));
  }

  song.SongPosition = static_cast<std::int32_t>(SendIpc(mainWindow_, IPC_GETOUTPUTTIME, OUTPUT_TIME_POSITION_MS));
  // The player counts from 0 and the record from 1, so entry 0 gives 1.
  song.PlaylistIndex = static_cast<std::int32_t>(position) + 1;
  song.Bitrate = static_cast<std::int32_t>(SendIpc(mainWindow_, IPC_GETINFO, INFO_BITRATE_KBPS));
  song.SongLength = static_cast<std::int32_t>(SendIpc(mainWindow_, IPC_GETOUTPUTTIME, OUTPUT_TIME_LENGTH_S));
  song.StartTime = StartTimeText();
  return stream;
}

}  // namespace sonvira
