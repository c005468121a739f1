#pragma once
// The connection editor without its window: the type list, which fields each type shows and
// where, the checks before it closes, the file type buttons, and the connection element it
// appends or rewrites. It touches no file: a changed name is handed back to the caller.
#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

#include "delivery/ConnectionParts.h"
#include "platform/Shell.h"
#include "ui/dialogs/ConfigControl.h"
#include "ui/dialogs/SVConfigGroupBox.h"

namespace sonvira {

// Where a box or a field stands, in pixels from the top of the window (boxes) or of its box
// (fields and their labels).
struct TBoxPlace {
  bool Shown = false;
  int Top = 0;
  int Height = 0;
};
struct TFieldPlace {
  std::string Name;
  int Top = 0;
  int LabelTop = 0;  // -1 for a check box, which has no label
};
struct TEditorLayout {
  std::string ConnectionCaption;
  TBoxPlace Connection, Update, FileOptions, FileTypes;
  std::vector<TFieldPlace> Fields;  // the shown controls of the Connection box, top down
  int PanelBottom = 0;
  int ButtonsTop = 0;
  int WindowHeight = 0;
};

enum class TEditorFocus { None, TypeList, Name };

// The four boxes, filled by the view with controls made from the specs below, in their order.
struct TEditorBoxes {
  TSVConfigGroupBox& Connection;
  TSVConfigGroupBox& Update;
  TSVConfigGroupBox& FileOptions;
  TSVConfigGroupBox& FileTypes;
};

enum class TFileGroup { Audio, Video, Other };

class TConnectionEditor {
 public:
  // The window's measures that the layout rests on.
  static constexpr int kBoxesTop = 92;  // below the header band and the type list
  static constexpr int kTypeListBottom = 86;
  static constexpr int kUpdateHeight = 72, kFileOptionsHeight = 72, kFileTypesHeight = 150;
  static constexpr int kButtonHeight = 25;

  // "Select connection type", "HTTP Post", "FTP", "Local Save".
  static const std::vector<std::string>& TypeNames();
  static const std::vector<TControlSpec>& ConnectionControls();
  static const std::vector<TControlSpec>& UpdateControls();
  static const std::vector<TControlSpec>& FileOptionControls();
  // "ext_" + each of the 28 extensions, in the order their entries are stored.
  static const std::vector<TControlSpec>& FileTypeControls();
  static TFileGroup GroupOf(const std::string& controlName);

  // Sets the initial values, lays out for no type and fills the template list from the files
  // "*.html" in `templatesFolder` (ending with a separator; a missing folder gives none).
  TConnectionEditor(TEditorBoxes boxes, TShell& shell, const std::string& templatesFolder);

  // The type list's selection changed (-1: none); lays the window out again.
  void ChooseType(int index);
  int TypeIndex() const { return typeIndex_; }
  const TEditorLayout& Layout() const { return layout_; }
  // "NEW CONNECTION" or "EDIT CONNECTION".
  const std::string& Title() const { return title_; }
  const std::string& LoadedName() const { return loadedName_; }

  // A new connection, of the type of that name (letter case ignored; "" for none).
  void StartNew(const std::string& typeName);
  // Shows `connection`: its type, then the boxes loaded from it. Throws TBooleanError.
  void StartEdit(xmlNode* connection);

  // "Accept": false, after a warning box and with Focus() set, when the editor stays open.
  bool Accept();
  TEditorFocus Focus() const { return focus_; }

  // "All", "None", "Audio only", "Video only".
  void CheckAll();
  void CheckNone();
  void CheckAudioOnly();
  void CheckVideoOnly();

  // "Test": delivers once, for real, what the connection as typed would deliver now (its saved
  // history, or a sample song) and shows in a box where it went or why it failed. Writes no
  // history; asks for a type first when none is chosen.
  void Test(const TConnectionParts& parts) const;

  // Appends the new connection as the last child of `connections`; returns it.
  xmlNode* AppendTo(xmlNode* connections) const;
  // Rewrites the edited connection in place. Returns the loaded name when the name was changed
  // (exact comparison): its history file should follow.
  std::optional<std::string> StoreInto(xmlNode* connection) const;

 private:
  void LayOut();
  void CheckGroups(bool audio, bool video, bool other);
  void AppendMethod(xmlNode* connection) const;

  TEditorBoxes boxes_;
  TShell& shell_;
  int typeIndex_ = 0;
  TEditorLayout layout_;
  std::string title_ = "NEW CONNECTION";
  std::string loadedName_;
  TEditorFocus focus_ = TEditorFocus::None;
};

}  // namespace sonvira
