#pragma once
// The script's commands that reach the plug-in's own windows, done as a person does them: the
// tray menu opens on a right-button press on the icon (the song window's callback message) and
// its entries are chosen with the keyboard while it is open.
#include <windows.h>

#include <string>

#include "host/HostScript.h"
#include "host/win32/DialogDriver.h"
#include "host/win32/PluginLibrary.h"
#include "platform/EventLoop.h"

namespace sonvira {

class TWindowsSide : public THostSide {
 public:
  TWindowsSide(TEventLoop& loop, TPluginLibrary& plugin) : loop_(loop), plugin_(plugin), dialogs_(loop) {}

  bool Menu(TResume resume) override;
  bool Update(const std::string& caption, TResume resume) override;
  bool Settle(TResume resume) override;
  void ShowWindows() override;
  bool Config(TResume resume) override;
  bool Dialog(const std::string& action, TResume resume) override {
    return dialogs_.Act(action, std::move(resume));
  }
  void Quit() override { plugin_.Quit(); }

 private:
  // From a posted callback, so that the menu's own loop runs below the event loop rather than
  // inside a command: `shown` runs (inside the menu's loop) once the menu shows, `closed` when
  // it has closed, told whether it showed at all.
  void Open(std::function<void(HWND menuWindow)> shown, std::function<void(bool wasShown)> closed);
  // Posts the keys that choose the entry; false when the open menu has none of that caption.
  bool Choose(HWND menuWindow, const std::string& caption);
  void RunPending();

  TEventLoop& loop_;
  TPluginLibrary& plugin_;
  TDialogDriver dialogs_;
  bool open_ = false;
  TResume pending_;  // runs once the open menu has closed
};

}  // namespace sonvira
