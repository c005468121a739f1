#pragma once
// The song window's drawing with no screen (the simulated player's host, tests, benchmarks):
// it draws nothing and remembers only whether the window and the tray icon are shown.
#include <string>

#include "ui/SongWindowView.h"

namespace sonvira {

class TNoScreenView : public TSongWindowView {
 public:
  bool IsVisible() const override { return visible; }
  void ShowWindow() override { visible = true; }
  void HideWindow() override { visible = false; }
  void PlaceWindow(int, int, int) override {}
  void MakeTopmost() override {}
  TWorkArea WorkArea() const override { return {1024, 738}; }
  int WindowWidth() const override { return 276; }
  WindowHandle ForegroundWindow() const override { return 0; }
  WindowHandle FocusWindow() const override { return 0; }
  void SetForegroundWindow(WindowHandle) override {}
  void SetLabel(TLabel, const std::string&) override {}
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  void ShowPicture(const std::string&) override {}
  void ClearPicture() override {}
  void TrayAdd(TIcon) override { trayShown = true; }
  void TrayModify(TIcon) override {}
  void TrayDelete() override { trayShown = false; }
  std::string PopupMenu(const TTrayMenu&) override { return ""; }

  bool visible = false;
  bool trayShown = false;
};

}  // namespace sonvira
