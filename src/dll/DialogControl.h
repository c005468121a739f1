#pragma once
// A settings control of the dialog models on a real window. The models set controls up before the
// dialog's window exists and read them after it has gone, so the control keeps its state itself
// while it has no window and hands it over when it gets one or loses it. The window shows when
// the control's own flag and its group (a page or a box) both say so; its label follows it.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/dialogs/ConfigControl.h"

namespace sonvira {

class TDialogControl : public TConfigControl {
 public:
  explicit TDialogControl(TControlSpec spec) : spec_(std::move(spec)) {}

  TControlKind Kind() const override { return spec_.Kind; }
  const std::string& Name() const override { return spec_.Name; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;
  std::vector<std::string> Items() const override { return items_; }
  void SetItems(const std::vector<std::string>& items) override;
  int ItemIndex() const override;
  void SetItemIndex(int index) override;

  // The window (and the label before it, if any) takes over the state.
  void Attach(HWND window, HWND label = nullptr);
  // The state is read back from the window, which is about to go.
  void Detach();
  HWND Window() const { return window_; }
  HWND Label() const { return label_; }
  // Whether the page or box holding the control is shown.
  void SetGroupShown(bool shown);

  // What a combo box without a selection shows.
  static constexpr const char* kNoItemText = "Templates";

 private:
  void Show() const;

  TControlSpec spec_;
  bool visible_ = true;
  bool groupShown_ = true;
  std::string text_;
  bool checked_ = false;
  std::vector<std::string> items_;
  int index_ = -1;
  HWND window_ = nullptr;
  HWND label_ = nullptr;
};

// The windows that show and hide together: a page of the configuration dialog or a box of the
// connection editor, with its group box frame, labels and settings controls.
class TControlGroup {
 public:
  void AddWindow(HWND window) { windows_.push_back(window); }
  void AddControl(TDialogControl& control) { controls_.push_back(&control); }
  void Show(bool shown);
  bool Shown() const { return shown_; }

 private:
  std::vector<HWND> windows_;
  std::vector<TDialogControl*> controls_;
  bool shown_ = true;
};

}  // namespace sonvira
