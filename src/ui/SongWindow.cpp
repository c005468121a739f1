/*
 * TSongWindow joins the connection list, tray menu, tray icon, slide cycle and a worker thread.
 * Song changes and update clicks queue a pass on the worker with a copy of the connection list;
 * the pass reports through posted_, which reposts each call onto the user-interface thread, where
 * the TPassView overrides update the view and PassEnded hands the hiding over to the slide cycle.
 * Menu clicks are dispatched by comparing the found entry's address with the fixed entries.
 */
#include "ui/SongWindow.h"

#include <exception>
#include <memory>

#include "Version.h"
#include "lib/jpeg/JpegDecompressor.h"
#include "logging/Logging.h"
#include "options/StartUpRead.h"
#include "platform/HostPaths.h"
#include "ui/SongDisplay.h"

namespace sonvira {

namespace {

// Only empty hooks are filled, so a caller can replace one and keep the defaults of the others.
TSongWindowSetup WithDefaults(TSongWindowSetup setup) {
  if (!setup.MakeParts)
    setup.MakeParts = [](const TWatcherOptions& options) { return TConnectionParts::WithProxy(options.Proxy()); };
  if (!setup.Fetch) setup.Fetch = &FetchText;
  return setup;
}

}  // namespace

TSongWindow::TSongWindow(TScheduler& scheduler, TSongWindowView& view, TWatcherOptions& options,
                         TSongWindowSetup setup)
    : scheduler_(scheduler),
      view_(view),
      options_(options),
      setup_(WithDefaults(std::move(setup))),
      tray_(scheduler, view),
      cycle_(scheduler, view, [this] { SlideOut(); }),
      posted_(scheduler, *this) {
  // The window starts at the bottom edge with height 0, ready for the first slide-in.
  cycle_.PlaceAtStart();
  for (const TLabel label : {TLabel::Playing, TLabel::Title, TLabel::Artist, TLabel::Album, TLabel::Connection})
    view_.SetLabel(label, "");
  LogDebug("Creating song info form");
  LogDebug("Application exename: " + HostExecutablePath());
  const TConnectionElements elements = ReadConnectionElementsAtStartUp();
  for (const xmlNode* element : elements.Elements) AddConnection(element, true);
  ApplyIconOption();
}

TSongWindow::~TSongWindow() {
  // The worker stops first, so that no pass can post calls or use connections while the timers and
  // icon are torn down.
  worker_.Stop();
  cycle_.Stop();
  tray_.StopAnimation();
  if (tray_.IconShown()) tray_.Remove();
}

void TSongWindow::AddConnection(const xmlNode* element, bool logCreation) {
  // The connection is created before its configuration loads; when loading throws, it is never
  // appended or given a menu entry.
  TConnection& connection = connections_.Create(setup_.MakeParts(options_));
  try {
    connection.LoadConfig(element);
  } catch (const std::exception& error) {
    // Without its history it could not take part in a pass; the others still can.
    LogError("Connection left out: " + connection.Name() + ": " + error.what());
    return;
  }
  if (logCreation) LogDebug("Creating connection " + connection.Name());
  menu_.AddConnectionEntry(connection.Name());
  connections_.Append(connection);
}

void TSongWindow::ReloadConnections() {
  // MenuClick disabled this entry when the configuration dialog opened; reloading afterwards makes
  // it clickable again.
  menu_.Entry(TTrayMenu::Configuration).Enabled = true;
  connections_.ClearList();
  menu_.RemoveConnectionEntries();
  const TConnectionElements elements = ReadConnectionElements();
  for (const xmlNode* element : elements.Elements) AddConnection(element, false);
  ApplyIconOption();
}

void TSongWindow::SongChanged(std::int32_t playState, const TSongInfo& song, bool changed) {
  cycle_.SaveForeground();
  SlideIn();
  tray_.StartAnimation();
  view_.MakeTopmost();
  LogDebug("Creating transferrer thread");
  // The list is captured by value, so a ReloadConnections while the pass runs leaves this pass's
  // list as it was.
  worker_.Queue([this, list = ConnectionList(), song = std::make_shared<const TSongInfo>(song), changed, playState] {
    LogDebug("Transferring all connections");
    // Window calls go through posted_, never straight to this, because this code runs on the
    // worker thread.
    TransferAll(list, *song, changed, playState, posted_);
  });
}

void TSongWindow::ClickUpdate(const std::string& caption) {
  // The caption's access-key marks are removed before it names the connection to update.
  const std::string name = WithoutAccessKeys(caption);
  SlideIn();
  view_.MakeTopmost();
  LogDebug("Creating transferrer thread " + name);
  worker_.Queue([this, list = ConnectionList(), name] { ManualUpdate(list, name, posted_); });
}

void TSongWindow::FinishAll() {
  worker_.Stop();
  // Stopping the worker first keeps the final pass from overlapping a running one.
  sonvira::FinishAll(ConnectionList());
}

void TSongWindow::TrayCallback(LParam lParam) {
  if (lParam != kRightButtonDown) return;
  const std::string chosen = view_.PopupMenu(menu_);
  if (!chosen.empty()) MenuClick(chosen);
}

void TSongWindow::MenuClick(const std::string& entryName) {
  if (!menu_.CanClick(entryName)) return;
  const TMenuItem& entry = *menu_.Find(entryName);
  // Entries are told apart by address, so two entries with the same caption still cannot be
  // confused.
  if (&entry == &menu_.Entry(TTrayMenu::Configuration)) {
    // The entry stays disabled until ReloadConnections, so the dialog cannot be opened twice.
    menu_.Entry(TTrayMenu::Configuration).Enabled = false;
    if (setup_.Configure) setup_.Configure();
  } else if (&entry == &menu_.Entry(TTrayMenu::DisablePlugin)) {
    ClickDisablePlugin();
  } else if (&entry == &menu_.Entry(TTrayMenu::CheckForUpdates)) {
    CheckForUpdates(setup_.Fetch, options_.Proxy(), SVVersion);
  } else if (&entry == &menu_.Entry(TTrayMenu::Hide)) {
    RemoveTrayIcon();
  } else if (entry.Items.empty()) {
    // "Update All" and the connections' entries.
    ClickUpdate(entry.Caption);
  }
}

void TSongWindow::ClickDisablePlugin() {
  TMenuItem& disable = menu_.Entry(TTrayMenu::DisablePlugin);
  // Checked still holds the state before the click: a checked entry means disabled, so clicking it
  // sets SVEnabled to true and unchecks it.
  options_.SVEnabled = disable.Checked;
  disable.Checked = !disable.Checked;
  menu_.Entry(TTrayMenu::UpdateNow).Enabled = !disable.Checked;
  ApplyIconOption();
}

void TSongWindow::StartProgress(int maximum) {
  view_.SetProgressPosition(0);
  view_.SetProgressMaximum(maximum);
}

void TSongWindow::SetProgress(int position) { view_.SetProgressPosition(position); }

void TSongWindow::ShowConnection(const std::string& name) { view_.SetLabel(TLabel::Connection, name); }

void TSongWindow::ShowSong(const TSongInfo& song, std::int32_t playState) {
  const TSongDisplay display = SongDisplayOf(song, playState);
  // Cleared first, so the image-type label stays empty when there is no picture or it fails to
  // load.
  view_.SetLabel(TLabel::ImageType, "");
  view_.SetLabel(TLabel::Playing, display.Playing);
  view_.SetLabel(TLabel::Title, display.Title);
  view_.SetLabel(TLabel::Artist, display.Artist);
  view_.SetLabel(TLabel::Album, display.Album);
  if (display.Picture) {
    try {
      // The header is read before anything is shown, so a broken JPEG throws before the view
      // changes.
      ReadJpegHeader(display.Picture->Data);
      view_.ShowPicture(display.Picture->Data);
      view_.SetLabel(TLabel::ImageType, display.ImageType);
      return;
    } catch (const TJpegError& error) {
      // A cover that is no JPEG after all is left out; the pass goes on.
      LogDebug(std::string("Cover not shown: ") + error.what());
    }
  }
  // Reached when there is no JPEG picture or its header could not be read.
  view_.ClearPicture();
}

void TSongWindow::PassEnded() { cycle_.EndOfPass(); }

void TSongWindow::SlideIn() { cycle_.SlideIn(options_.SVShowDialog); }

void TSongWindow::SlideOut() {
  // The timer stops before the window hides, so no tick runs on a hidden window.
  cycle_.Stop();
  tray_.StopAnimation();
  tray_.Update(ApplyEnabledState());
  view_.HideWindow();
}

TIcon TSongWindow::ApplyEnabledState() {
  // Update Now follows the enabled state, and the disable entry is checked while the plug-in is
  // off.
  menu_.Entry(TTrayMenu::UpdateNow).Enabled = options_.SVEnabled;
  menu_.Entry(TTrayMenu::DisablePlugin).Checked = !options_.SVEnabled;
  return options_.SVEnabled ? TIcon::Window : TIcon::Disabled;
}

void TSongWindow::ShowTrayIcon() { tray_.Show(ApplyEnabledState()); }

void TSongWindow::ApplyIconOption() {
  // A hidden icon is removed only when one is shown.
  if (options_.SVShowIcon)
    ShowTrayIcon();
  else if (tray_.IconShown())
    RemoveTrayIcon();
}

}  // namespace sonvira
