// A settings control keeps what the models set before its window exists, shows it in the window,
// reads what the user changed there, and keeps that once the window has gone.
#include <gtest/gtest.h>
#include <windows.h>

#include "dll/DialogControl.h"

namespace sonvira {
namespace {

// A control kind, with the window class and style that make a native window of that kind.
struct TCase {
  TControlKind Kind;
  const char* ClassName;
  DWORD Style;
};

TEST(Win32DialogControl, StateGoesIntoTheWindowAndComesBackWhenItGoes) {
  // The same steps are run for each kind. Every setter is called on every kind, and only the state
  // that belongs to the kind reaches its window.
  for (const TCase& c : {TCase{TControlKind::Edit, "EDIT", ES_AUTOHSCROLL},
                         TCase{TControlKind::CheckBox, "BUTTON", BS_AUTOCHECKBOX},
                         TCase{TControlKind::RadioButton, "BUTTON", BS_AUTORADIOBUTTON},
                         TCase{TControlKind::ComboBox, "COMBOBOX", CBS_DROPDOWN}}) {
    SCOPED_TRACE(c.ClassName);
    const HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    const HWND window = CreateWindowExA(0, c.ClassName, "", WS_CHILD | c.Style, 0, 0, 150, 80, parent, nullptr,
                                        nullptr, nullptr);
    // All of this state is set before any window exists, so the control has to hold it until
    // Attach.
    TDialogControl control({c.Kind, "name"});
    control.SetText("before");
    control.SetChecked(true);
    control.SetItems({"a.html", "b.html"});
    control.SetItemIndex(1);
    control.SetVisible(false);

    // Attach copies the held state into the window.
    control.Attach(window);
    EXPECT_FALSE(IsWindowVisible(window));
    char text[32] = {};
    GetWindowTextA(window, text, sizeof text);
    switch (c.Kind) {
      case TControlKind::Edit:
        EXPECT_STREQ(text, "before");
        // Each branch changes the window directly, as a user would, to check that Detach reads the
        // change back.
        SetWindowTextA(window, "typed");
        break;
      case TControlKind::CheckBox:
      case TControlKind::RadioButton:
        EXPECT_EQ(SendMessageA(window, BM_GETCHECK, 0, 0), BST_CHECKED);
        SendMessageA(window, BM_SETCHECK, BST_UNCHECKED, 0);
        break;
      case TControlKind::ComboBox:
        EXPECT_STREQ(text, "b.html");
        // Setting the selection to -1 clears it, so the combo box reports index -1 after Detach.
        SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        break;
    }

    // Detach comes before DestroyWindow, so the window's state can still be read back.
    control.Detach();
    DestroyWindow(parent);
    // Only the field that belongs to the kind takes the window's change. The other fields keep
    // what the setters gave them, for example ItemIndex stays 1 for an edit.
    EXPECT_EQ(control.Text(), c.Kind == TControlKind::Edit ? "typed" : "before");
    EXPECT_EQ(control.Checked(), c.Kind == TControlKind::CheckBox || c.Kind == TControlKind::RadioButton ? false : true);
    EXPECT_EQ(control.ItemIndex(), c.Kind == TControlKind::ComboBox ? -1 : 1);
    EXPECT_FALSE(control.Visible());
  }
}

// The parent here is visible, so IsWindowVisible reflects the child's own state. All four
// combinations are run, and only own && shown shows the field and its label.
TEST(Win32DialogControl, ShowsOnlyWhileItsGroupAndItsOwnFlagBothSaySo) {
  const HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                      nullptr);
  const HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 100, 20, parent, nullptr, nullptr, nullptr);
  const HWND label = CreateWindowExA(0, "STATIC", "Name:", WS_CHILD, 0, 30, 100, 20, parent, nullptr, nullptr, nullptr);
  TDialogControl control({TControlKind::Edit, "name"});
  TControlGroup group;
  group.AddControl(control);
  // The label is attached along with the field and follows the same visibility.
  control.Attach(field, label);
  for (const bool own : {false, true})
    for (const bool shown : {false, true}) {
      control.SetVisible(own);
      group.Show(shown);
      EXPECT_EQ(IsWindowVisible(field) != FALSE, own && shown) << own << shown;
      EXPECT_EQ(IsWindowVisible(label) != FALSE, own && shown) << own << shown;
    }
  DestroyWindow(parent);
}

}  // namespace
}  // namespace sonvira
