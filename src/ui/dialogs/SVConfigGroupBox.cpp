#include "ui/dialogs/SVConfigGroupBox.h"

#include <algorithm>
#include <optional>

#include "lib/xml/Xml.h"
#include "options/OptionText.h"
#include "platform/CodePage.h"

namespace sonvira {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char x, char y) { return Lower(x) == Lower(y); }) != text.end();
}

// Every occurrence of `part` taken out, letter case as written.
std::string Without(std::string name, std::string_view part) {
  for (std::size_t at; (at = name.find(part)) != std::string::npos;) name.erase(at, part.size());
  return name;
}

// The text of an element whose only child is a text node, in the code page; nothing otherwise.
std::optional<std::string> HeldText(const xmlNode* element) {
  if (!element || !element->children || element->children->next) return std::nullopt;
  if (element->children->type != XML_TEXT_NODE) return std::nullopt;
  return Utf8ToAnsi(
      reinterpret_cast<const char*>(element->children->content ? element->children->content : BAD_CAST ""));
}

std::optional<std::string> HeldNonEmptyText(const xmlNode* element) {
  std::optional<std::string> text = HeldText(element);
  if (text && text->empty()) return std::nullopt;
  return text;
}

xmlNode* FileElement(const xmlNode* element, std::string_view format) {
  return FindChildWithAttribute(element, "file", "format", format);
}

void AddText(xmlNode* parent, std::string_view name, const std::string& text) {
  AddTextChild(parent, name, AnsiToUtf8(text));
}

const char* BooleanText(bool value) { return value ? "true" : "false"; }

}  // namespace

bool ReadBoolean(std::string_view text) {
  if (const std::optional<bool> value = BooleanFromText(text)) return *value;
  throw TBooleanError("'" + std::string(text) + "' is not a valid boolean value");
}

xmlNode* FindChildWithAttribute(const xmlNode* element, std::string_view childName, std::string_view attribute,
                                std::string_view value) {
  const std::string attributeName(attribute);
  for (xmlNode* node = FirstChildElement(element, childName); node; node = NextSiblingElement(node)) {
    xmlChar* found = xmlGetProp(node, BAD_CAST attributeName.c_str());
    const bool matches = found && std::string_view(reinterpret_cast<const char*>(found)) == value;
    xmlFree(found);
    if (matches) return node;
  }
  return nullptr;
}

TConfigControl* TSVConfigGroupBox::Find(std::string_view name) const {
  for (TConfigControl* control : controls_)
    if (control->Name() == name) return control;
  return nullptr;
}

void TSVConfigGroupBox::SelectRadio(TConfigControl& radio) {
  for (TConfigControl* control : controls_)
    if (control->Kind() == TControlKind::RadioButton && control != &radio) control->SetChecked(false);
  radio.SetChecked(true);
}

void TSVConfigGroupBox::LoadControls() {
  if (!node_) return;
  for (TConfigControl* control : controls_) LoadControl(*control);
}

void TSVConfigGroupBox::LoadControl(TConfigControl& control) {
  const std::string& name = control.Name();
  switch (control.Kind()) {
    case TControlKind::Edit: {
      if (!control.Visible()) return;
      std::optional<std::string> text;
      if (name == "xsl") {
        const xmlNode* file = FileElement(node_, "xml");
        if (file && file->children) text = HeldNonEmptyText(FirstChildElement(file, "xsl"));
      } else if (StartsNoCase(name, "proxy_")) {
        if (const xmlNode* proxy = FirstChildElement(node_, "proxy"))
          text = HeldNonEmptyText(FirstChildElement(proxy, Without(name, "proxy_")));
      } else {
        text = HeldNonEmptyText(FirstChildElement(node_, name));
      }
      if (text) control.SetText(*text);
      return;
    }
    case TControlKind::CheckBox:
      if (StartsNoCase(name, "ext_")) {
        const xmlNode* extensions = FirstChildElement(node_, "extensions");
        const xmlNode* extension = FindChildWithAttribute(extensions, "extension", "name", Without(name, "ext_"));
        if (extension) control.SetChecked(ReadBoolean(Utf8ToAnsi(TextContent(extension))));
      } else if (const std::optional<std::string> text = HeldNonEmptyText(FirstChildElement(node_, name))) {
        control.SetChecked(ReadBoolean(*text));
      }
      return;
    case TControlKind::ComboBox: {
      const xmlNode* file = FileElement(node_, "html");
      if (!file || !file->children) return;
      const std::optional<std::string> text = HeldNonEmptyText(FirstChildElement(file, name));
      if (!text) return;
      const std::vector<std::string> items = control.Items();
      const auto item =
          std::find_if(items.begin(), items.end(), [&](const std::string& i) { return EqualNoCase(i, *text); });
      if (item != items.end()) control.SetItemIndex(static_cast<int>(item - items.begin()));
      return;
    }
    case TControlKind::RadioButton: {
      std::optional<bool> selected;
      if (ContainsNoCase(name, "file_")) {
        selected = FileElement(node_, Without(name, "file_")) != nullptr;
      } else if (ContainsNoCase(name, "image_")) {
        if (const std::optional<std::string> text = HeldNonEmptyText(FirstChildElement(node_, "image")))
          selected = ContainsNoCase(name, *text);
      }
      if (selected && *selected)
        SelectRadio(control);
      else if (selected)
        control.SetChecked(false);
      return;
    }
  }
}

void TSVConfigGroupBox::SaveControls(xmlNode* target) const {
  const TConfigControl* html = Find("file_html");
  const TConfigControl* xml = Find("file_xml");
  for (const TConfigControl* control : controls_) {
    if (!control->Visible()) continue;
    const std::string& name = control->Name();
    switch (control->Kind()) {
      case TControlKind::Edit:
        if (!html) {
          AddText(target, name, control->Text());
        } else if (xml && xml->Checked()) {
          // Only the format box has fields of the file element; they go into the chosen one.
          xmlNode* file = FileElement(target, "xml");
          if (file && !control->Text().empty()) AddText(file, name, control->Text());
        }
        break;
      case TControlKind::ComboBox:
        if (xml && html && html->Checked()) {
          if (xmlNode* file = FileElement(target, "html")) {
            const std::vector<std::string> items = control->Items();
            const int index = control->ItemIndex();
            AddText(file, name,
                    index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : "");
          }
        }
        break;
      case TControlKind::RadioButton:
        if (!control->Checked()) break;
        if (ContainsNoCase(name, "file_")) {
          xmlNode* file = AddTextChild(target, "file", "");
          xmlNewProp(file, BAD_CAST "format", BAD_CAST AnsiToUtf8(Without(name, "file_")).c_str());
        } else if (ContainsNoCase(name, "image_")) {
          AddText(target, "image", Without(name, "image_"));
        }
        break;
      case TControlKind::CheckBox:
        AddTextChild(target, name, BooleanText(control->Checked()));
        break;
    }
  }
}

void TSVConfigGroupBox::SaveControlList(xmlNode* target, std::string_view listName) const {
  if (xmlNode* old = FirstChildElement(target, listName)) {
    xmlUnlinkNode(old);
    xmlFreeNode(old);
  }
  xmlNode* list = AddTextChild(target, listName, "");
  for (const TConfigControl* control : controls_) {
    if (!control->Visible()) continue;
    if (control->Kind() == TControlKind::CheckBox) {
      xmlNode* extension = AddTextChild(list, "extension", BooleanText(control->Checked()));
      xmlNewProp(extension, BAD_CAST "name", BAD_CAST AnsiToUtf8(Without(control->Name(), "ext_")).c_str());
    } else if (control->Kind() == TControlKind::Edit) {
      AddText(list, Without(control->Name(), "proxy_"), control->Text());
    }
  }
}

}  // namespace sonvira
