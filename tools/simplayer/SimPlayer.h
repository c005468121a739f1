#pragma once
// A stand-in for the player: a main window ("Winamp v1.x"), a playlist editor ("Winamp PE")
// and, when the script has one, a media library window, all answering the player's messages
// from a scripted playlist. Every message any of them receives is recorded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "simplayer/SimMediaLibrary.h"
#include "simplayer/SimScript.h"

namespace sonvira {

constexpr char SIM_LIBRARY_WINDOW_CLASS[] = "Sonvira SimPlayer Library";
// The player's Pause button: pauses a playing player and resumes a paused one.
constexpr std::uint16_t WINAMP_PAUSE = 40046;

class TSimPlayer {
 public:
  explicit TSimPlayer(TSimScript script);
  ~TSimPlayer();
  TSimPlayer(const TSimPlayer&) = delete;
  TSimPlayer& operator=(const TSimPlayer&) = delete;

  WindowHandle MainWindow() const { return mainWindow_; }
  WindowHandle PlaylistWindow() const { return playlistWindow_; }
  WindowHandle LibraryWindow() const { return libraryWindow_; }  // 0 without a library

  // The playlist and state; may be changed between messages (the library follows it).
  TSimScript& Script() { return script_; }
  const TSimScript& Script() const { return script_; }

  const std::vector<TSimMessage>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }
  // Query results the library handed out that were never released.
  std::size_t OutstandingQueryResults() const { return library_.OutstandingResults(); }

  // The player telling its own windows that something changed, as it does when the user acts
  // or a song ends; whoever hooks those windows sees these messages.
  void PressButton(std::uint16_t command);  // WM_COMMAND to the main window
  void NotifyEndOfFile();                   // 1026 to the main window: on to the next entry
  void NotifyPlaylistChange();              // WM_USER with wParam 666 to the playlist editor
  void Close();                             // WM_CLOSE to the main window, as when the user closes it

 private:
  LResult Record(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
  LResult HandleMain(unsigned message, WParam wParam, LParam lParam);
  LResult HandleIpc(WParam wParam, LParam ipc);
  LResult HandleCommand(std::uint16_t command);
  LResult AnswerText(const std::string* text);
  LResult AnswerExtendedInfo(WParam record) const;
  LResult RegisterMessage(WParam name);
  void MoveTo(std::int32_t position);

  TSimScript script_;
  TSimMediaLibrary library_;
  std::vector<TSimMessage> messages_;
  std::map<std::string, LParam> registered_;
  LParam libraryGetWnd_ = 0;
  std::string textAnswer_;  // texts answered by address live here until the next one
  WindowHandle mainWindow_ = 0;
  WindowHandle playlistWindow_ = 0;
  WindowHandle libraryWindow_ = 0;
};

}  // namespace sonvira
