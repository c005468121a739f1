/*
 * Loads a private libxml2 copy of the options file, repairs its root and "Connections" element,
 * and fills the option pages and the connection rows from it. New, edit and remove change the copy
 * and rebuild the rows; renames and removals queue history file operations. Apply rebuilds
 * "Options" from the pages, writes the file and only on success carries out the queue.
 */
#include "ui/dialogs/ConfigDialog.h"

#include <algorithm>

#include "Version.h"
#include "logging/Logging.h"
#include "options/OptionText.h"
#include "options/OptionsFile.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "ui/Browser.h"
#include "ui/UpdateCheck.h"
#include "ui/dialogs/OptionPages.h"

namespace sonvira {

namespace {

// Element text converted from the file's UTF-8 to the 8-bit code page the controls use.
std::string Text(const xmlNode* node) { return Utf8ToAnsi(TextContent(node)); }

std::string NameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// A new document with the options file's document type and a root holding "Connections".
TXmlDocument EmptyOptions() {
  // Throws when either the document or its type declaration cannot be made.
  TXmlDocument document(xmlNewDoc(BAD_CAST "1.0"));
  if (!document ||
      !xmlCreateIntSubset(document.get(), BAD_CAST "Sonvira", BAD_CAST kOptionsPublicId, BAD_CAST kOptionsSystemId))
    throw TXmlError("Cannot create the options: out of memory");
  return document;
}

TXmlDocument ReadOptions() {
  const std::string fileName = OptionsFileName();
  if (!FileExists(fileName)) {
    try {
      // A failed write is only logged; when no file exists afterwards the dialog works on an empty
      // document instead of failing.
      CreateDefaultOptions();
    } catch (const TXmlError& error) {
      LogError(std::string("Cannot write the default options: ") + error.what());
    }
    // Read back what was written, so that the pages show the defaults.
    if (!FileExists(fileName)) return EmptyOptions();
  }
  return ReadXmlFile(fileName);
}

}  // namespace

const std::vector<TConnectionType>& TConfigDialog::ConnectionTypes() {
  static const std::vector<TConnectionType> types = {
      {"HTTP Post", 0, "New HTTP Post"}, {"FTP", 1, "New FTP"}, {"Local Save", 2, "New Local Save"}};
  return types;
}

std::vector<std::string> TConfigDialog::PopupEntries() {
  std::vector<std::string> entries = {"Remove", "Edit"};
  for (const TConnectionType& type : ConnectionTypes()) entries.push_back(type.MenuCaption);
  return entries;
}

std::string TConfigDialog::VersionText() { return std::string("Version: ") + SVVersion; }

TConfigDialog::TConfigDialog(TConfigPages pages, TShell& shell)
    : pages_(pages), shell_(shell), document_(ReadOptions()) {
  xmlNode* root = xmlDocGetRootElement(document_.get());
  // A root not named "Sonvira" is replaced; xmlDocSetRootElement returns the old root, which is
  // freed here with everything under it.
  if (!HasName(root, "Sonvira")) {
    root = xmlNewDocNode(document_.get(), nullptr, BAD_CAST "Sonvira", nullptr);
    if (!root) throw TXmlError("Cannot create the options: out of memory");
    xmlFreeNode(xmlDocSetRootElement(document_.get(), root));
  }
  if (!FirstChildElement(root, "Connections")) {
    xmlNode* connections = xmlNewDocNode(document_.get(), nullptr, BAD_CAST "Connections", nullptr);
    // "Connections" goes in as the first child, before any existing content.
    if (root->children)
      xmlAddPrevSibling(root->children, connections);
    else
      xmlAddChild(root, connections);
  }

  xmlNode* options = FirstChildElement(root, "Options");
  if (const xmlNode* retry = FirstChildElement(options, "retry"))
    retrySeconds_ = std::max(IntegerFromText(Text(retry)).value_or(0), 0);
  if (pages_.Retry) pages_.Retry->SetChecked(retrySeconds_ > 0);
  // A page whose Boolean cannot be read shows the error; the remaining pages still load.
  for (TSVConfigGroupBox* page : {&pages_.Options, &pages_.Amazon, &pages_.Proxy}) {
    page->SetConfigNode(options);
    try {
      page->LoadControls();
    } catch (const TBooleanError& error) {
      ShowError(error.what());
    }
  }
  Fill();
}

xmlNode* TConfigDialog::Connections() const {
  return FirstChildElement(xmlDocGetRootElement(document_.get()), "Connections");
}

xmlNode* TConfigDialog::ConnectionAt(int row) const {
  // Walks sibling elements; null for a negative row or one past the last connection.
  if (row < 0) return nullptr;
  xmlNode* connection = FirstChildElement(Connections());
  for (int i = 0; connection && i < row; ++i) connection = NextSiblingElement(connection);
  return connection;
}

void TConfigDialog::Fill() {
  rows_.clear();
  for (const xmlNode* connection = FirstChildElement(Connections()); connection;
       connection = NextSiblingElement(connection)) {
    // The icon stays -1 unless the method text matches a known type's name exactly.
    TConnectionRow row{Text(FirstChildElement(connection, "method")), Text(FirstChildElement(connection, "name")), -1};
    for (const TConnectionType& type : ConnectionTypes())
      if (type.Name == row.Method) row.Icon = type.Icon;
    rows_.push_back(row);
  }
  // Every rebuild clears the selection, so after new, edit or remove no row is selected.
  selected_ = -1;
}

void TConfigDialog::Select(int row) { selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }

std::string TConfigDialog::RowTip(int row) const {
  std::string tip;
  const xmlNode* connection = ConnectionAt(row);
  for (const xmlNode* child = FirstChildElement(connection); child; child = NextSiblingElement(child)) {
    const std::string name = NameOf(child);
    if (name == "extensions") {
      const xmlNode* first = FirstChildElement(child);
      // An "extensions" element with fewer than two entries adds nothing; otherwise only entries
      // whose text is "true" are listed, joined by ", ".
      if (!first || !NextSiblingElement(first)) continue;
      tip += "File types:\r\n";
      std::string separator;
      for (const xmlNode* entry = first; entry; entry = NextSiblingElement(entry)) {
        if (Text(entry) != "true") continue;
        xmlChar* extension = xmlGetProp(entry, BAD_CAST "name");
        tip += separator + (extension ? Utf8ToAnsi(reinterpret_cast<const char*>(extension)) : "");
        xmlFree(extension);
        separator = ", ";
      }
    } else if (child->children && !child->children->next && child->children->type == XML_TEXT_NODE) {
      const std::string text = Text(child);
      if (text.empty()) continue;
      std::string caption = name;
      // Uppercases an ASCII first letter, so "username" holding "bob" gives "Username: bob".
      if (caption[0] >= 'a' && caption[0] <= 'z') caption[0] = static_cast<char>(caption[0] - ('a' - 'A'));
      // The tip shows over the list for anyone to read.
      tip += caption + ": " + (name == "password" ? "********" : text) + "\r\n";
    }
  }
  return tip;
}

void TConfigDialog::NewConnection(const std::string& typeName, TConnectionEditor& editor, const TShowEditor& show) {
  editor.StartNew(typeName);
  // The editor's connection is appended only when the editor closed with "Accept"; the rows
  // rebuild either way.
  if (show(editor)) editor.AppendTo(Connections());
  Fill();
}

void TConfigDialog::EditConnection(TConnectionEditor& editor, const TShowEditor& show) {
  xmlNode* connection = ConnectionAt(selected_);
  if (!connection) return;
  try {
    editor.StartEdit(connection);
  } catch (const TBooleanError& error) {
    ShowError(error.what());
    return;
  }
  if (show(editor)) {
    // A changed name queues a move of the history from the old name to the new one; the file
    // itself moves only at Apply.
    if (const std::optional<std::string> oldName = editor.StoreInto(connection))
      pending_.push_back({THistoryFileOp::TKind::Move, *oldName, Text(FirstChildElement(connection, "name"))});
  }
  Fill();
}

void TConfigDialog::RemoveConnection() {
  xmlNode* connection = ConnectionAt(selected_);
  if (!connection) return;
  // Rows and connection elements come from the same walk in Fill, so this row names this element;
  // the name is read before the node is freed.
  const std::string name = rows_[static_cast<std::size_t>(selected_)].Name;
  if (shell_.MessageBox("Confirm", "Do you really want to remove connection " + name + "?",
                        mb::YesNo | mb::IconQuestion) != id::Yes)
    return;
  xmlUnlinkNode(connection);
  xmlFreeNode(connection);
  pending_.push_back({THistoryFileOp::TKind::Delete, name, ""});
  Fill();
}

bool TConfigDialog::Apply() {
  xmlNode* root = xmlDocGetRootElement(document_.get());
  if (xmlNode* old = FirstChildElement(root, "Options")) {
    xmlUnlinkNode(old);
    xmlFreeNode(old);
  }
  // Replaces "Options" whole, so it holds only what the pages and the retry rule write. With the
  // box checked, a file wait of 30 is written back as 30 and a wait of 0 as kDefaultRetrySeconds.
  xmlNode* options = AddTextChild(root, "Options", "");
  pages_.Options.SaveControls(options);
  pages_.Amazon.SaveControls(options);
  pages_.Proxy.SaveControlList(options, "proxy");
  // Off is no element at all, as in files from before retries; a checked box keeps the
  // file's own wait.
  if (pages_.Retry ? pages_.Retry->Checked() : retrySeconds_ > 0)
    AddTextChild(options, "retry", std::to_string(retrySeconds_ > 0 ? retrySeconds_ : kDefaultRetrySeconds));
  // The pages still pointed at the element freed above; they now point at the new one.
  for (TSVConfigGroupBox* page : {&pages_.Options, &pages_.Amazon, &pages_.Proxy}) page->SetConfigNode(options);

  try {
    WriteXmlFile(document_.get(), OptionsFileName());
  } catch (const TXmlError& error) {
    ShowError(error.what());
    // On failure the queue stays, so a later successful Apply still carries out the earlier
    // operations.
    return false;
  }
  // Only now that the document names the connections as edited do their histories follow.
  CarryOut(pending_);
  // Cleared after carrying out, so the same moves and deletes never run twice.
  pending_.clear();
  return true;
}

void TConfigDialog::OpenWebPage() const { OpenInBrowser(kHomePageAddress); }

void TConfigDialog::WriteFeedback() const { shell_.OpenAddress(std::string("mailto:") + kFeedbackAddress); }

void TConfigDialog::ShowError(const std::string& text) const {
  shell_.MessageBox("Error", text, mb::Ok | mb::IconError);
}

}  // namespace sonvira
