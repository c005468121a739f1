#pragma once
// The song watcher: told by the player's window hooks that something may have changed, it
// waits UpdateTime seconds, looks once at what the player plays and, for a new song, refills
// the song record and hands it on; it also passes on that the player stopped.
#include <cstdint>
#include <functional>
#include <string>

#include "images/AmazonImage.h"
#include "options/WatcherOptions.h"
#include "platform/Scheduler.h"
#include "platform/Window.h"
#include "songinfo/SongInfo.h"

namespace sonvira {

class TWinAmp {
 public:
  // The song window's SongChanged: play state, the record, whether the song changed.
  using TSongChanged = std::function<void(std::int32_t playState, const TSongInfo& song, bool changed)>;

  // Creates the empty record, then loads the options; no timer runs yet.
  explicit TWinAmp(TScheduler& scheduler);
  ~TWinAmp();
  TWinAmp(const TWinAmp&) = delete;
  TWinAmp& operator=(const TWinAmp&) = delete;

  // The published options; every setter only stores its value.
  TWatcherOptions& Options() { return options_; }
  const TWatcherOptions& Options() const { return options_; }
  void LoadOptions();

  // The player's play state, asked fresh: 1 playing, 3 paused, 0 stopped.
  std::int32_t IsPlaying() const;
  TSongInfo& SongInfo() { return songInfo_; }

  void SetMainWindow(WindowHandle window) { mainWindow_ = window; }
  void SetLibraryWindow(WindowHandle window) { libraryWindow_ = window; }
  void SetSongChanged(TSongChanged songChanged) { songChanged_ = std::move(songChanged); }
  // Where the cover search goes; tests point it at a local server.
  void SetAmazonService(TAmazonService service) { amazonService_ = std::move(service); }

  // Every player event restarts the full delay; with UpdateTime 0 the check never comes.
  void StartCheckTimer();
  void SendStopCommand();
  // The file name and playlist title of an entry; -1 is the current entry.
  std::string GetPlaylistFile(std::int32_t index) const;
  std::string GetPlaylistTitle(std::int32_t index) const;

  void CheckSong();
  void ReadSongInfo();

  const std::string& LastTitle() const { return lastTitle_; }
  const std::string& LastFile() const { return lastFile_; }

 private:
  void OnCheckTimer();
  void StopCheckTimer();

  TScheduler& scheduler_;
  TSongInfo songInfo_;
  TWatcherOptions options_;
  WindowHandle mainWindow_ = 0;
  WindowHandle libraryWindow_ = 0;
  TSongChanged songChanged_;
  TAmazonService amazonService_;
  std::string lastTitle_, lastFile_;
  TimerId checkTimer_ = 0;
};

}  // namespace sonvira
