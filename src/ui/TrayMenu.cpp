/*
 * Holds the popup's entry tree and finds entries by name with a depth-first walk that records the
 * path, so a click can require every enclosing entry to be enabled.
 */
#include "ui/TrayMenu.h"

#include <algorithm>

#include "delivery/TransferPasses.h"

namespace sonvira {

namespace {

// The path of entries down to the one of that name, top entry first; empty when none.
bool PathTo(const std::vector<TMenuItem>& items, const std::string& name, std::vector<const TMenuItem*>& path) {
  // Each entry is pushed before its submenu is searched and popped when neither it nor its submenu
  // matches, so on success the path ends at the first entry of that name.
  for (const TMenuItem& item : items) {
    path.push_back(&item);
    if (item.Name == name || PathTo(item.Items, name, path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

TTrayMenu::TTrayMenu() {
  items_ = {
      {"OpenConfiguration1", "&Configuration...", "", true, false, {}},
      {"Stopplugin1", "Disable &plug-in", "", true, false, {}},
      {"Checkforupdates1", "C&heck for updates", "", true, false, {}},
      {"UpdateNow", "&Update Now", "", true, false, {{kUpdateAllName, kUpdateAll, "Ctrl+Shift+A", true, false, {}}}},
      {"Hide1", "Hide", "", true, false, {}},
  };
}

void TTrayMenu::AddConnectionEntry(const std::string& caption) {
  std::vector<TMenuItem>& entries = Entry(UpdateNow).Items;
  // The submenu already holds "Update All" at index 0, so the first connection becomes "MenuItem1"
  // and the second "MenuItem2".
  entries.push_back({"MenuItem" + std::to_string(entries.size()), caption, "", true, false, {}});
}

// Keeps only index 0, which is "Update All".
void TTrayMenu::RemoveConnectionEntries() { Entry(UpdateNow).Items.resize(1); }

const TMenuItem* TTrayMenu::Find(const std::string& name) const {
  std::vector<const TMenuItem*> path;
  return PathTo(items_, name, path) ? path.back() : nullptr;
}

bool TTrayMenu::CanClick(const std::string& name) const {
  std::vector<const TMenuItem*> path;
  return PathTo(items_, name, path) &&
         std::all_of(path.begin(), path.end(), [](const TMenuItem* item) { return item->Enabled; });
}

std::string WithoutAccessKeys(const std::string& caption) {
  std::string name = caption;
  std::erase(name, '&');
  return name;
}

}  // namespace sonvira
