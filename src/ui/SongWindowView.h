#pragma once
// What the song window model asks of its drawing side: the window itself, its labels, progress
// bar and picture, the notification-area icon and the popup menu. The Win32 layer implements
// it with real controls; tests record the calls. Everything here runs on the user-interface
// thread, and the view outlives the model that uses it.
#include <string>

#include "platform/Window.h"

namespace sonvira {

class TTrayMenu;

// The icons the notification area can show: the two animation frames, the disabled plug-in's
// and the window's own, which is the enabled plug-in's.
enum class TIcon { Frame0, Frame1, Disabled, Window };

enum class TLabel { Playing, Title, Artist, Album, ImageType, Connection };

struct TWorkArea {
  int Width = 0;
  int Height = 0;
};

class TSongWindowView {
 public:
  virtual ~TSongWindowView() = default;

  virtual bool IsVisible() const = 0;
  // Shows the window (when hidden) and brings it to the front.
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  // Moves and sizes the window; its width stays.
  virtual void PlaceWindow(int left, int top, int height) = 0;
  // Topmost, without moving or sizing it.
  virtual void MakeTopmost() = 0;
  virtual TWorkArea WorkArea() const = 0;
  virtual int WindowWidth() const = 0;
  virtual WindowHandle ForegroundWindow() const = 0;
  virtual WindowHandle FocusWindow() const = 0;
  virtual void SetForegroundWindow(WindowHandle window) = 0;

  // The text as the label takes it: "&&" shows one "&".
  virtual void SetLabel(TLabel label, const std::string& text) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // The bytes of a JPEG picture, shown stretched; ClearPicture empties it.
  virtual void ShowPicture(const std::string& jpegBytes) = 0;
  virtual void ClearPicture() = 0;

  virtual void TrayAdd(TIcon icon) = 0;
  virtual void TrayModify(TIcon icon) = 0;
  virtual void TrayDelete() = 0;
  // Opens the menu at the mouse cursor and returns the name of the entry chosen, "" for none.
  virtual std::string PopupMenu(const TTrayMenu& menu) = 0;
};

}  // namespace sonvira
