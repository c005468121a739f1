/*
 * Keeps each settings control's text, check state, items and selection in its own fields while it
 * has no window, and reads them from the window while it has one. Attach pushes the stored state
 * into a new window, and Detach copies the window's state back before it goes. The show state
 * combines the control's own flag with its group's.
 */
#include "dll/DialogControl.h"

namespace sonvira {

namespace {

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  // The buffer has room for the terminator; resizing to the count GetWindowTextA returns trims it
  // to the real text, or to nothing if the call fails.
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
  return text;
}

bool IsButton(TControlKind kind) { return kind == TControlKind::CheckBox || kind == TControlKind::RadioButton; }

}  // namespace

void TDialogControl::SetVisible(bool visible) {
  visible_ = visible;
  Show();
}

void TDialogControl::SetGroupShown(bool shown) {
  groupShown_ = shown;
  Show();
}

void TDialogControl::Show() const {
  // SW_SHOWNA shows the window without activating it, so showing a page does not take the focus.
  const int how = visible_ && groupShown_ ? SW_SHOWNA : SW_HIDE;
  if (window_) ShowWindow(window_, how);
  if (label_) ShowWindow(label_, how);
}

std::string TDialogControl::Text() const {
  // Only an edit box reads its text from the window; the other kinds keep the stored text.
  return window_ && spec_.Kind == TControlKind::Edit ? WindowText(window_) : text_;
}

void TDialogControl::SetText(const std::string& text) {
  text_ = text;
  if (window_ && spec_.Kind == TControlKind::Edit) SetWindowTextA(window_, text.c_str());
}

bool TDialogControl::Checked() const {
  return window_ && IsButton(spec_.Kind) ? SendMessageA(window_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

void TDialogControl::SetChecked(bool checked) {
  checked_ = checked;
  if (window_ && IsButton(spec_.Kind)) SendMessageA(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TDialogControl::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  // New items always clear the selection, also when the control has no window.
  index_ = -1;
  if (!window_ || spec_.Kind != TControlKind::ComboBox) return;
  SendMessageA(window_, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items_) SendMessageA(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SetItemIndex(-1);
}

int TDialogControl::ItemIndex() const {
  return window_ && spec_.Kind == TControlKind::ComboBox ? static_cast<int>(SendMessageA(window_, CB_GETCURSEL, 0, 0))
                                                         : index_;
}

void TDialogControl::SetItemIndex(int index) {
  // An index outside the items, such as 5 with 3 items, is stored as -1, meaning no selection.
  index_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  if (!window_ || spec_.Kind != TControlKind::ComboBox) return;
  // Passing -1 clears the combo box's selection.
  SendMessageA(window_, CB_SETCURSEL, static_cast<WPARAM>(index_), 0);
  // A drop-down combo box shows its hint in its read-only field until an item is chosen.
  if (index_ < 0) SetWindowTextA(window_, kNoItemText);
}

void TDialogControl::Attach(HWND window, HWND label) {
  window_ = window;
  label_ = label;
  switch (spec_.Kind) {
    case TControlKind::Edit:
      SetText(text_);
      break;
    case TControlKind::CheckBox:
    case TControlKind::RadioButton:
      SetChecked(checked_);
      break;
    case TControlKind::ComboBox: {
      // SetItems resets index_ to -1, so the stored selection is saved first and set again
      // afterwards.
      const int index = index_;
      SetItems(items_);
      SetItemIndex(index);
      break;
    }
  }
  Show();
}

void TDialogControl::Detach() {
  if (!window_) return;
  // Read while window_ is still set, so these getters read from the window; they must come before
  // window_ is cleared.
  text_ = Text();
  checked_ = Checked();
  index_ = ItemIndex();
  window_ = nullptr;
  label_ = nullptr;
}

void TControlGroup::Show(bool shown) {
  shown_ = shown;
  for (HWND window : windows_) ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
  for (TDialogControl* control : controls_) control->SetGroupShown(shown);
}

}  // namespace sonvira
