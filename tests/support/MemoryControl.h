#pragma once
// Settings controls held in memory, for the dialog models without windows.
#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/ConfigControl.h"
#include "ui/dialogs/SVConfigGroupBox.h"

namespace sonvira::test {

class TMemoryControl : public TConfigControl {
 public:
  explicit TMemoryControl(TControlSpec spec) : spec_(std::move(spec)) {}

  TControlKind Kind() const override { return spec_.Kind; }
  const std::string& Name() const override { return spec_.Name; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  std::vector<std::string> Items() const override { return items_; }
  void SetItems(const std::vector<std::string>& items) override { items_ = items; }
  int ItemIndex() const override { return index_; }
  void SetItemIndex(int index) override { index_ = index; }

 private:
  TControlSpec spec_;
  bool visible_ = true;
  std::string text_;
  bool checked_ = false;
  std::vector<std::string> items_;
  int index_ = -1;
};

// Memory controls made from specs, in order, and a box that holds them.
class TMemoryControls {
 public:
  // Adds a control for each spec to `box`, in order.
  void AddTo(TSVConfigGroupBox& box, const std::vector<TControlSpec>& specs) {
    for (const TControlSpec& spec : specs) {
      controls_.push_back(std::make_unique<TMemoryControl>(spec));
      box.Add(*controls_.back());
    }
  }
  TMemoryControl& operator[](const std::string& name) const {
    for (const auto& control : controls_)
      if (control->Name() == name) return *control;
    throw std::out_of_range("no control " + name);
  }

 private:
  std::vector<std::unique_ptr<TMemoryControl>> controls_;
};

}  // namespace sonvira::test
