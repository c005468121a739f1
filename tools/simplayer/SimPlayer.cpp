/*
 * Simulates the player's windows over a scripted playlist. Each window's handler first records the
 * message. The main window then answers IPC, commands and end-of-file through HandleMain. The
 * library window passes messages to TSimMediaLibrary. Text answers point into textAnswer_, so each
 * one lasts only until the next. Registered names get numbers in order of first registration, and
 * the library's name is remembered so HandleIpc can answer with the library window.
 */
#include "simplayer/SimPlayer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "player/WinampMessages.h"

namespace sonvira {

namespace {

// Message numbers the player hands out for registered names start above the fixed ones.
constexpr LParam FIRST_REGISTERED_MESSAGE = IPC_REGISTER_WINAMP_IPCMESSAGE + 1;

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // Only ASCII letters are folded. Other bytes compare as they are.
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

TSimPlayer::TSimPlayer(TSimScript script) : script_(std::move(script)), library_(script_) {
  mainWindow_ = CreateHandlerWindow(MAIN_WINDOW_CLASS, [this](WindowHandle window, unsigned message, WParam wParam,
                                                              LParam lParam) {
    Record(window, message, wParam, lParam);
    return HandleMain(message, wParam, lParam);
  });
  playlistWindow_ = CreateHandlerWindow(PLAYLIST_WINDOW_CLASS, [this](WindowHandle window, unsigned message,
                                                                      WParam wParam, LParam lParam) {
    // The playlist editor only records its messages and answers 0.
    return Record(window, message, wParam, lParam);
  });
  // HasLibrary is read only here. Changing it later neither creates nor removes the window.
  if (script_.HasLibrary) {
    libraryWindow_ = CreateHandlerWindow(SIM_LIBRARY_WINDOW_CLASS, [this](WindowHandle window, unsigned message,
                                                                          WParam wParam, LParam lParam) {
      Record(window, message, wParam, lParam);
      return library_.HandleMessage(message, wParam, lParam);
    });
  }
}

TSimPlayer::~TSimPlayer() {
  // The library window is 0 when it was never created.
  if (libraryWindow_ != 0) DestroyHandlerWindow(libraryWindow_);
  DestroyHandlerWindow(playlistWindow_);
  DestroyHandlerWindow(mainWindow_);
}

void TSimPlayer::PressButton(std::uint16_t command) {
  SendWindowMessage(mainWindow_, WM_COMMAND_MESSAGE, command, 0);
}

void TSimPlayer::NotifyEndOfFile() { SendWindowMessage(mainWindow_, WM_WINAMP_END_OF_FILE, 0, 0); }

void TSimPlayer::NotifyPlaylistChange() {
  SendWindowMessage(playlistWindow_, WM_USER_MESSAGE, PLAYLIST_CHANGED_WPARAM, 0);
}

void TSimPlayer::Close() { SendWindowMessage(mainWindow_, WM_CLOSE_MESSAGE, 0, 0); }

LResult TSimPlayer::Record(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  messages_.push_back({window, message, wParam, lParam});
  return 0;
}

LResult TSimPlayer::HandleMain(unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_USER_MESSAGE:
      return HandleIpc(wParam, lParam);
    case WM_COMMAND_MESSAGE:
      // The command ID is WM_COMMAND's low word.
      return HandleCommand(static_cast<std::uint16_t>(wParam & 0xFFFF));
    case WM_WINAMP_END_OF_FILE:
      if (script_.Entry(script_.Position + 1) != nullptr) {
        MoveTo(script_.Position + 1);
      } else {
        // At the last entry the position stays and playback stops.
        script_.PlayState = PLAY_STATE_STOPPED;
      }
      return 0;
    default:
      return 0;
  }
}

LResult TSimPlayer::HandleIpc(WParam wParam, LParam ipc) {
  // libraryGetWnd_ stays 0 until the library's name is registered, and the ipc != 0 test keeps
  // message 0 from matching. Only wParam -1 gets the window.
  if (ipc == libraryGetWnd_ && ipc != 0) {
    return wParam == static_cast<WParam>(-1) ? static_cast<LResult>(libraryWindow_) : 0;
  }
  const TSimEntry* current = script_.Current();
  switch (ipc) {
    case IPC_GETVERSION:
      return static_cast<LResult>(script_.Version);
    case IPC_ISPLAYING:
      return script_.PlayState;
    case IPC_GETOUTPUTTIME:
      if (wParam == OUTPUT_TIME_POSITION_MS) return script_.PlayPosition;
      // A length of -1 means there is no current entry.
      if (wParam == OUTPUT_TIME_LENGTH_S) return current == nullptr ? -1 : current->Length;
      return 0;
    case IPC_GETLISTPOS:
      return script_.Position;
    case IPC_GETINFO:
      return wParam == INFO_BITRATE_KBPS && current != nullptr ? current->Bitrate : 0;
    case IPC_GETPLAYLISTFILE:
    case IPC_GETPLAYLISTTITLE: {
      // The cast through intptr_t lets a negative index sign-extend. For example, a wParam of -1
      // becomes -1, Entry gives null, and the answer is 0.
      const TSimEntry* entry = script_.Entry(static_cast<std::int64_t>(static_cast<std::intptr_t>(wParam)));
      if (entry == nullptr) return AnswerText(nullptr);
      return AnswerText(ipc == IPC_GETPLAYLISTFILE ? &entry->FileName : &entry->Title);
    }
    case IPC_GET_EXTENDED_FILE_INFO:
    case IPC_GET_EXTENDED_FILE_INFO_HOOKABLE:
      return AnswerExtendedInfo(wParam);
    case IPC_REGISTER_WINAMP_IPCMESSAGE:
      return RegisterMessage(wParam);
    default:
      return 0;
  }
}

LResult TSimPlayer::HandleCommand(std::uint16_t command) {
  switch (command) {
    case WINAMP_PLAY:
      // Play does nothing without a current entry, such as when the position is outside the
      // playlist.
      if (script_.Current() != nullptr) script_.PlayState = PLAY_STATE_PLAYING;
      return 0;
    case WINAMP_STOP:
      script_.PlayState = PLAY_STATE_STOPPED;
      return 0;
    case WINAMP_PAUSE:
      if (script_.PlayState == PLAY_STATE_PLAYING) {
        script_.PlayState = PLAY_STATE_PAUSED;
      } else if (script_.PlayState == PLAY_STATE_PAUSED) {
        script_.PlayState = PLAY_STATE_PLAYING;
      }
      return 0;
    case WINAMP_NEXT:
      // At either end of the playlist, Next and Previous do nothing.
      if (script_.Entry(script_.Position + 1) != nullptr) MoveTo(script_.Position + 1);
      return 0;
    case WINAMP_PREVIOUS:
      if (script_.Entry(script_.Position - 1) != nullptr) MoveTo(script_.Position - 1);
      return 0;
    default:
      return 0;
  }
}

LResult TSimPlayer::AnswerText(const std::string* text) {
  if (text == nullptr) return 0;
  textAnswer_ = *text;
  // The address stays valid only until the next text answer overwrites textAnswer_.
  return reinterpret_cast<LResult>(textAnswer_.c_str());
}

LResult TSimPlayer::AnswerExtendedInfo(WParam record) const {
  if (record == 0) return 0;
  const auto& info = *reinterpret_cast<const extendedFileInfoStruct*>(record);
  if (info.fileName == nullptr || info.fieldName == nullptr || info.result == nullptr || info.resultLength == 0)
    return 0;
  const auto entry = std::find_if(script_.Playlist.begin(), script_.Playlist.end(),
                                  [&](const TSimEntry& e) { return e.FileName == info.fileName; });
  if (entry == script_.Playlist.end()) return 0;
  const auto field = std::find_if(entry->Metadata.begin(), entry->Metadata.end(),
                                  [&](const auto& f) { return SameTextIgnoringCase(f.first, info.fieldName); });
  if (field == entry->Metadata.end()) return 0;
  // As the player does: at most the declared length, then a zero.
  const std::size_t length = std::min(field->second.size(), info.resultLength);
  std::memcpy(info.result, field->second.data(), length);
  // For example, with a value of "Rock" and a resultLength of 3, "Roc" is copied and result[3]
  // gets the zero.
  info.result[length] = '\0';
  return 1;
}

LResult TSimPlayer::RegisterMessage(WParam name) {
  if (name == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(name));
  auto [found, added] =
      registered_.try_emplace(text, FIRST_REGISTERED_MESSAGE + static_cast<LParam>(registered_.size()));
  // Remembered so that HandleIpc answers this number with the library window.
  if (added && text == LIBRARY_GET_WND_NAME) libraryGetWnd_ = found->second;
  return found->second;
}

void TSimPlayer::MoveTo(std::int32_t position) {
  script_.Position = position;
  // Callers check with Entry first, so the index is inside the playlist.
  script_.PlayPosition = script_.Playlist[static_cast<std::size_t>(position)].PlayPosition;
}

}  // namespace sonvira
