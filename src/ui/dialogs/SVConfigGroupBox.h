#pragma once
// A box of settings controls that shows and stores itself as XML: each control's name is the
// name of the element that holds its value, and the prefixes "proxy_", "ext_", "file_" and
// "image_" pick the layouts of the proxy settings, the accepted file types, the output format
// and the picture size.
#include <libxml/tree.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/ConfigControl.h"

namespace sonvira {

// "'<text>' is not a valid boolean value".
class TBooleanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "true" or "false" in any letter case, or a number (0 false); throws TBooleanError otherwise.
bool ReadBoolean(std::string_view text);

// From the first child element of `element` named `childName` on, that element and every
// sibling element after it (whatever its name): the first whose attribute equals `value`.
xmlNode* FindChildWithAttribute(const xmlNode* element, std::string_view childName, std::string_view attribute,
                                std::string_view value);

class TSVConfigGroupBox {
 public:
  // Controls in the order they sit in the box; the box does not own them.
  void Add(TConfigControl& control) { controls_.push_back(&control); }
  const std::vector<TConfigControl*>& Controls() const { return controls_; }
  // The control of that name; null when there is none.
  TConfigControl* Find(std::string_view name) const;

  // Selects a radio button and clears the box's other radio buttons, as one group does.
  void SelectRadio(TConfigControl& radio);

  // The element the controls show; not owned.
  void SetConfigNode(xmlNode* element) { node_ = element; }
  xmlNode* ConfigNode() const { return node_; }

  // Sets the controls from the element; a control whose element is missing keeps its value.
  // Without an element nothing changes. Throws TBooleanError at the first unreadable Boolean.
  void LoadControls();
  // Appends one child per visible control to `target`.
  void SaveControls(xmlNode* target) const;
  // Replaces the child `listName` of `target` by a new last child holding the visible check
  // boxes (as "extension" entries) and edit fields.
  void SaveControlList(xmlNode* target, std::string_view listName) const;

 private:
  void LoadControl(TConfigControl& control);

  std::vector<TConfigControl*> controls_;
  xmlNode* node_ = nullptr;
};

}  // namespace sonvira
