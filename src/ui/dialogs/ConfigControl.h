#pragma once
// One control of a settings box as the dialog models see it. The Win32 views implement it over
// their windows; texts are in the 8-bit code page.
#include <string>
#include <vector>

namespace sonvira {

enum class TControlKind { Edit, CheckBox, RadioButton, ComboBox };

// What a view needs to create a control: its kind, its name (the element that stores it) and,
// for edit fields, whether the text is typed blind.
struct TControlSpec {
  TControlKind Kind;
  std::string Name;
  bool Masked = false;
};

class TConfigControl {
 public:
  virtual ~TConfigControl() = default;

  virtual TControlKind Kind() const = 0;
  virtual const std::string& Name() const = 0;
  // The control's own flag, whatever the visibility of its box or window.
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;

  // Edit fields.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Check boxes and radio buttons. Selecting a radio button does not clear the others: the
  // box that holds them does that.
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  // Combo boxes: the items and the selected one (-1 for none).
  virtual std::vector<std::string> Items() const = 0;
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
};

}  // namespace sonvira
