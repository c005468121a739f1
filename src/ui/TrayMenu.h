#pragma once
// The tray icon's popup menu: its entries with their names, captions, enabling and check marks,
// and one entry per connection below "&Update Now".
#include <string>
#include <vector>

namespace sonvira {

struct TMenuItem {
  std::string Name;
  std::string Caption;
  std::string ShortCut;  // as shown, e.g. "Ctrl+Shift+A"; empty for none
  bool Enabled = true;
  bool Checked = false;
  std::vector<TMenuItem> Items;  // a submenu when not empty
};

class TTrayMenu {
 public:
  // Positions of the top entries.
  enum { Configuration = 0, DisablePlugin = 1, CheckForUpdates = 2, UpdateNow = 3, Hide = 4 };
  static constexpr const char* kUpdateAllName = "UpdateAll1";

  TTrayMenu();

  const std::vector<TMenuItem>& Items() const { return items_; }
  TMenuItem& Entry(int position) { return items_.at(static_cast<std::size_t>(position)); }
  const TMenuItem& Entry(int position) const { return items_.at(static_cast<std::size_t>(position)); }

  // Appends "MenuItem" + n below "&Update Now", n counting from 1 after the last one.
  void AddConnectionEntry(const std::string& caption);
  // Every entry below "&Update Now" but "Update All".
  void RemoveConnectionEntries();
  // The entry of that name at any depth; null when there is none.
  const TMenuItem* Find(const std::string& name) const;
  // The entry and the entries it sits below are enabled.
  bool CanClick(const std::string& name) const;

 private:
  std::vector<TMenuItem> items_;
};

// The caption as a name: without the "&" that marks the access key.
std::string WithoutAccessKeys(const std::string& caption);

}  // namespace sonvira
