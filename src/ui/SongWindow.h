#pragma once
// The song window (TFormSongInfo) without its drawing: it owns the connections, runs the
// transfer passes on its worker, shows what a pass asks for, slides in and out, animates the
// tray icon and answers its popup menu. Everything but the passes runs on the user-interface
// thread that owns the scheduler; the drawing goes to a TSongWindowView.
#include <cstdint>
#include <functional>
#include <string>

#include "delivery/DeliveryRetries.h"
#include "delivery/TransferWorker.h"
#include "options/WatcherOptions.h"
#include "platform/Window.h"
#include "ui/PostedPassView.h"
#include "ui/SlideCycle.h"
#include "ui/SongWindowView.h"
#include "ui/TrayIcon.h"
#include "ui/TrayMenu.h"
#include "ui/UpdateCheck.h"
#include "ui/WindowConnections.h"

namespace sonvira {

// What the window does not decide itself.
struct TSongWindowSetup {
  // The builders and transferrers of a new connection; by default the real ones, HTTP through
  // the options' proxy.
  std::function<TConnectionParts(const TWatcherOptions&)> MakeParts;
  // The update check's GET; by default FetchText.
  TFetchText Fetch;
  // The plug-in's configuration routine, called by "&Configuration...".
  std::function<void()> Configure;
};

class TSongWindow : public TPassView {
 public:
  // The tray callback's lParam for a press of the right mouse button.
  static constexpr LParam kRightButtonDown = 516;

  // Reads and validates the options file, creates a connection and a menu entry per connection
  // element, and shows the tray icon when the options ask for it. The options are the watcher's
  // and are read anew each time they matter.
  TSongWindow(TScheduler& scheduler, TSongWindowView& view, TWatcherOptions& options, TSongWindowSetup setup = {});
  // Waits for the running pass and removes the tray icon.
  ~TSongWindow() override;
  TSongWindow(const TSongWindow&) = delete;
  TSongWindow& operator=(const TSongWindow&) = delete;

  // The watcher's news: the window slides in, the icon animates and a pass is queued with its
  // own copy of the song. Returns at once.
  void SongChanged(std::int32_t playState, const TSongInfo& song, bool changed);
  // The final pass, on the calling thread, once the running pass has ended; queued passes are
  // dropped and no pass runs afterwards.
  void FinishAll();
  // After the configuration dialog: a new connection and menu entry per connection element.
  // The old connections stay alive for a pass that still holds them.
  void ReloadConnections();

  // The tray icon's callback message: a right-button press opens the popup menu.
  void TrayCallback(LParam lParam);
  // A click on the menu entry of that name; one that is disabled, or below a disabled entry,
  // does nothing.
  void MenuClick(const std::string& entryName);

  // What a pass asks for, carried out here on the user-interface thread.
  void StartProgress(int maximum) override;
  void SetProgress(int position) override;
  void ShowConnection(const std::string& name) override;
  void ShowSong(const TSongInfo& song, std::int32_t playState) override;
  void PassEnded() override;

  void SlideIn();
  void SlideOut();
  void ApplyIconOption();
  void ShowTrayIcon();
  void RemoveTrayIcon() { tray_.Remove(); }
  // Sets the menu to the plug-in's enabled state and returns the tray icon for it.
  TIcon ApplyEnabledState();

  const TConnectionList& ConnectionList() const { return connections_.ConnectionList(); }
  std::size_t OwnedConnections() const { return connections_.OwnedCount(); }
  const TTrayMenu& Menu() const { return menu_; }
  const TTrayIcon& Tray() const { return tray_; }
  bool PassDone() const { return cycle_.PassDone(); }
  WindowHandle SavedForeground() const { return cycle_.SavedForeground(); }
  // For tests: waits until every pass queued so far has run (their window updates may still
  // wait to be posted through).
  void WaitForPasses() { worker_.WaitIdle(); }

 private:
  void AddConnection(const xmlNode* element, bool logCreation);
  void ClickDisablePlugin();
  void ClickUpdate(const std::string& caption);

  TScheduler& scheduler_;
  TSongWindowView& view_;
  TWatcherOptions& options_;
  TSongWindowSetup setup_;
  TWindowConnections connections_;
  TTrayMenu menu_;
  TTrayIcon tray_;
  TSlideCycle cycle_;
  TPostedPassView posted_;
  TDeliveryRetries retries_;  // the worker's own
  // Last, so that it goes first: a running pass uses everything above.
  TTransferWorker worker_;
};

}  // namespace sonvira
