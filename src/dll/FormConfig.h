#pragma once
// The configuration dialog drawn with Win32: the header band, the navigation tree, the five pages
// (About, Options, Amazon Web Services, Proxy settings, Connections with its report list and popup
// menu) and "Apply" and "Cancel". The model (TConfigDialog) decides everything; this view shows
// it and forwards the user's actions, and opens the connection editor for it.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dll/DialogControl.h"
#include "delivery/ConnectionParts.h"
#include "dll/ModalDialog.h"
#include "ui/dialogs/ConfigDialog.h"

namespace sonvira {

class TFormConfig : public TModalDialog {
 public:
  static constexpr const char* kCaption = "Sonvira - Config";
  static constexpr int kClientWidth = 500, kClientHeight = 263;

  // Reads the options file; throws TXmlError when it cannot (the dialog must not open then).
  // The editor's "Test" delivers with `parts`.
  explicit TFormConfig(TConnectionParts parts);
  ~TFormConfig() override;

  // Shows the dialog modally over `owner` until "Apply" or "Cancel".
  void Show(HWND owner);

 private:
  enum TPage { About = 0, Options = 1, Connections = 2, WebServices = 3, Proxy = 4 };

  void Create() override;
  bool Command(int id, int code, HWND control) override;
  LRESULT Notify(const NMHDR& header) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Closing() override;
  std::string HeaderTitle() const override { return "SONVIRA 2"; }

  void MakeControls(TSVConfigGroupBox& box, const std::vector<TControlSpec>& specs);
  TDialogControl& Control(const std::string& name) const { return *controls_.at(name); }
  // A window of a page, and a settings control of it with its label.
  HWND Add(TPage page, const char* className, const std::string& text, DWORD style, int x, int y, int width,
           int height, int id = 0, DWORD exStyle = 0);
  void AddField(TPage page, const std::string& name, const std::string& label, DWORD style, int x, int y, int width,
                int height, int labelWidth = 100);
  void CreateTree();
  void CreateAbout();
  void CreateConnections();
  void ShowPage(int key);
  void Refill();
  void UpdateButtons();
  void PopupMenu(POINT at);
  void NewConnection(const std::string& typeName);
  void EditConnection();
  void RemoveConnection();

  TConnectionParts parts_;
  std::map<std::string, std::unique_ptr<TDialogControl>> controls_;
  TSVConfigGroupBox options_, amazon_, proxy_;
  std::optional<TConfigDialog> model_;
  std::array<TControlGroup, 5> pages_;
  HWND tree_ = nullptr, list_ = nullptr, edit_ = nullptr, remove_ = nullptr;
  HWND webLink_ = nullptr, mailLink_ = nullptr;
  HIMAGELIST typeIcons_ = nullptr;
  HICON logo_ = nullptr;
  HFONT boldFont_ = nullptr, linkFont_ = nullptr;
};

// The plug-in's `config`: the dialog over the player's window; an options file it cannot read
// is reported instead.
void ShowConfigDialog(HWND owner, TConnectionParts parts);

}  // namespace sonvira
