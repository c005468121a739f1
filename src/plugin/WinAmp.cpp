#include "plugin/WinAmp.h"

#include <exception>

#include "images/FolderImage.h"
#include "logging/Logging.h"
#include "options/OptionsFile.h"
#include "player/WinampMessages.h"
#include "songinfo/AmazonTag.h"
#include "songinfo/TagChain.h"

namespace sonvira {

namespace {

constexpr std::uint16_t kStopCommand = 40047;

WParam PlaylistIndex(WindowHandle mainWindow, std::int32_t index) {
  const LResult position = index == -1 ? SendIpc(mainWindow, IPC_GETLISTPOS, 0) : index;
  return static_cast<WParam>(position);
}

}  // namespace

TWinAmp::TWinAmp(TScheduler& scheduler) : scheduler_(scheduler) { LoadOptions(); }

TWinAmp::~TWinAmp() { StopCheckTimer(); }

void TWinAmp::LoadOptions() { sonvira::LoadOptions(options_); }

std::int32_t TWinAmp::IsPlaying() const {
  return static_cast<std::int32_t>(SendIpc(mainWindow_, IPC_ISPLAYING, 0));
}

void TWinAmp::StartCheckTimer() {
  StopCheckTimer();
  // A timer of interval 0 never fires.
  if (options_.UpdateTime <= 0) return;
  checkTimer_ = scheduler_.StartTimer(std::chrono::milliseconds(std::int64_t{options_.UpdateTime} * 1000), false,
                                      [this] { OnCheckTimer(); });
}

void TWinAmp::StopCheckTimer() {
  if (checkTimer_ != 0) scheduler_.StopTimer(checkTimer_);
  checkTimer_ = 0;
}

void TWinAmp::OnCheckTimer() {
  checkTimer_ = 0;
  // Nothing may leave a timer into the player's message loop.
  try {
    CheckSong();
  } catch (const std::exception& error) {
    LogError(std::string("Check song failed: ") + error.what());
  }
}

void TWinAmp::SendStopCommand() { SendCommand(mainWindow_, kStopCommand); }

std::string TWinAmp::GetPlaylistFile(std::int32_t index) const {
  return GetIpcString(mainWindow_, IPC_GETPLAYLISTFILE, PlaylistIndex(mainWindow_, index));
}

std::string TWinAmp::GetPlaylistTitle(std::int32_t index) const {
  return GetIpcString(mainWindow_, IPC_GETPLAYLISTTITLE, PlaylistIndex(mainWindow_, index));
}

void TWinAmp::CheckSong() {
  if (!options_.SVEnabled) return;
  LogDebug("Check song...");
  if (IsPlaying() == 1) {
    const bool changed = GetPlaylistTitle(-1) != lastTitle_ || GetPlaylistFile(-1) != lastFile_;
    if (changed) {
      lastTitle_ = GetPlaylistTitle(-1);
      lastFile_ = GetPlaylistFile(-1);
      ReadSongInfo();
      if (songChanged_) songChanged_(IsPlaying(), songInfo_, true);
    }
  }
  if (IsPlaying() == 0 && songChanged_) songChanged_(0, songInfo_, false);
}

void TWinAmp::ReadSongInfo() {
  // An unreadable folder.jpg is the chain's last step: the song is still published, without it.
  try {
    RefillSongInfo(songInfo_, mainWindow_, libraryWindow_);
  } catch (const TImageError& error) {
    LogError(std::string("Folder image not used: ") + error.what());
  }
  // The cover search needs both; whether a picture came before does not matter.
  if (songInfo_.Artist.empty() || songInfo_.Album.empty()) return;
  // Like the folder image, a failed search leaves the song without its cover, never unpublished.
  try {
    TAmazonTag amazon(options_.Proxy(), amazonService_);
    amazon.SetParams(options_.amazon_id, options_.image_size);
    amazon.Fill(songInfo_);
  } catch (const std::exception& error) {
    LogError(std::string("Amazon image not used: ") + error.what());
  }
}

}  // namespace sonvira
