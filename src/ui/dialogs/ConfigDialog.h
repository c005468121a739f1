#pragma once
// The configuration dialog without its window: a private copy of the options file, its option
// pages, the connection list with its tips, new, edit and remove, and "Apply", which saves the
// copy and only then carries out what the edits did to the song history files.
#include <libxml/tree.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lib/xml/Xml.h"
#include "platform/Shell.h"
#include "ui/dialogs/ConnectionEditor.h"
#include "ui/dialogs/HistoryFileOp.h"
#include "ui/dialogs/SVConfigGroupBox.h"

namespace sonvira {

struct TConnectionType {
  std::string Name;  // the "method" text
  int Icon;
  std::string MenuCaption;
};

struct TConnectionRow {
  std::string Method;
  std::string Name;
  int Icon;  // -1 for a method of no known type
};

// The three option pages, filled by the view with controls made from OptionPages.h, and the
// Options page's "Retry failed deliveries" check box (RetryControlSpec); without it the file's
// retry setting is kept as it is.
struct TConfigPages {
  TSVConfigGroupBox& Options;
  TSVConfigGroupBox& Amazon;
  TSVConfigGroupBox& Proxy;
  TConfigControl* Retry = nullptr;
};

// Shows the editor modally; true when it closed with "Accept".
using TShowEditor = std::function<bool(TConnectionEditor&)>;

class TConfigDialog {
 public:
  static constexpr const char* kFeedbackAddress = "sonvira@example.org";

  static const std::vector<TConnectionType>& ConnectionTypes();
  // "Remove", "Edit", then the types' "New ..." entries.
  static std::vector<std::string> PopupEntries();

  // Reads OptionsFileName(), writing the default file first when there is none, and loads the
  // pages from its "Options". A Boolean a page cannot read is shown as an error and the next
  // page loads. Throws TXmlError when the file cannot be read: the dialog should not open
  // then, so that the user's file is not overwritten.
  TConfigDialog(TConfigPages pages, TShell& shell);

  // "Version: " and the plug-in's version.
  static std::string VersionText();

  const std::vector<TConnectionRow>& Rows() const { return rows_; }
  // The selected row, -1 for none; "Edit" and "Remove" work only while there is one.
  void Select(int row);
  int Selected() const { return selected_; }
  bool CanEditOrRemove() const { return selected_ >= 0; }
  // The row's settings, one "Name: value" line each (passwords hidden), then the accepted types.
  std::string RowTip(int row) const;

  // "&New" ("" for no type) and the popup's "New ..." entries.
  void NewConnection(const std::string& typeName, TConnectionEditor& editor, const TShowEditor& show);
  // "&Edit" on the selected row.
  void EditConnection(TConnectionEditor& editor, const TShowEditor& show);
  // "&Remove" on the selected row, after the user confirmed.
  void RemoveConnection();
  // Stores the pages into a new "Options", saves the document over the options file and then
  // carries out the history file operations in the order the user made them. False, after an
  // error box, when the file could not be written: the old file and the history files stay.
  bool Apply();

  void OpenWebPage() const;
  void WriteFeedback() const;

 private:
  xmlNode* Connections() const;
  xmlNode* ConnectionAt(int row) const;
  void Fill();
  void ShowError(const std::string& text) const;

  TConfigPages pages_;
  TShell& shell_;
  TXmlDocument document_;
  std::vector<TConnectionRow> rows_;
  int selected_ = -1;
  std::vector<THistoryFileOp> pending_;
  std::int32_t retrySeconds_ = 0;  // as the file had it; 0 for none
};

}  // namespace sonvira
