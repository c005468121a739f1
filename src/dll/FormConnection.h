#pragma once
// The connection editor drawn with Win32: the type list with the types' icons, the four boxes laid
// out as the model says for the chosen type, and "Accept" and "Cancel". The model
// (TConnectionEditor) decides everything; this view shows it and forwards the user's actions.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "delivery/ConnectionParts.h"
#include "dll/DialogControl.h"
#include "dll/ModalDialog.h"
#include "ui/dialogs/ConnectionEditor.h"

namespace sonvira {

class TFormConnection : public TModalDialog {
 public:
  static constexpr const char* kCaption = "Sonvira :: Add Connection";
  static constexpr int kClientWidth = 380;

  // "Test" delivers with `parts`, which must outlive the editor.
  explicit TFormConnection(const TConnectionParts& parts);
  ~TFormConnection() override;

  TConnectionEditor& Model() { return *model_; }
  // Shows the editor modally over `owner`; true when it closed with "Accept".
  bool Show(HWND owner);

 private:
  // A window of a box at its place inside the box.
  struct TBoxWindow {
    HWND Window;
    int X, Y, Width, Height;
  };
  struct TBoxView {
    TSVConfigGroupBox Box;
    TControlGroup Group;
    HWND Frame = nullptr;
    std::vector<TBoxWindow> Windows;
  };

  void Create() override;
  bool Command(int id, int code, HWND control) override;
  LRESULT Notify(const NMHDR&) override { return 0; }
  void Closing() override;
  std::string HeaderTitle() const override { return model_->Title(); }
  int HeaderTitleRight() const override;

  void MakeControls(TBoxView& box, const std::vector<TControlSpec>& specs);
  TDialogControl& Control(const std::string& name) const { return *controls_.at(name); }
  // The box's frame, and a window in it at its place within the box.
  void Frame(TBoxView& box, const char* caption);
  HWND Add(TBoxView& box, const char* className, const std::string& text, DWORD style, int x, int y, int width,
           int height, int id = 0);
  void AddField(TBoxView& box, const std::string& name, const std::string& label, DWORD style, int x, int y,
                int width, int height, int labelX = 8, int labelY = 5, int labelWidth = 84);
  void CreateTypeList();
  void LayOut();

  const TConnectionParts& parts_;
  std::map<std::string, std::unique_ptr<TDialogControl>> controls_;
  TBoxView connection_, update_, fileOptions_, fileTypes_;
  std::unique_ptr<TConnectionEditor> model_;
  HWND typeList_ = nullptr;
  HWND test_ = nullptr, accept_ = nullptr, cancel_ = nullptr;
  HIMAGELIST typeIcons_ = nullptr;
};

}  // namespace sonvira
