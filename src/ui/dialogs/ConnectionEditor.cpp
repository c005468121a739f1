/*
 * Drives the connection editor's boxes: choosing a type shows that type's fields and lays out the
 * boxes, StartEdit reads a connection element into the controls, and AppendTo or StoreInto writes
 * them back. Accept checks type and name before anything is stored; Test delivers once from a
 * scratch document. The editor keeps the type index, the last computed layout and the name loaded,
 * which StoreInto compares to report a rename.
 */
#include "ui/dialogs/ConnectionEditor.h"

#include <algorithm>
#include <stdexcept>

#include "delivery/TrialDelivery.h"
#include "lib/xml/Xml.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "ui/dialogs/Tiedostot.h"

namespace sonvira {

namespace {

// Indices into TypeNames; 0 is the "Select connection type" placeholder, so any index at or below
// kNoType means no type.
enum { kNoType = 0, kHttpPost = 1, kFtp = 2, kLocalSave = 3 };

struct TFileType {
  const char* Extension;
  TFileGroup Group;
};

// Each extension gives a check box named "ext_" plus the extension, and the group that the audio,
// video and other shortcuts set.
constexpr TFileType kFileTypes[] = {
    {"other", TFileGroup::Other}, {"flac", TFileGroup::Audio}, {"pls", TFileGroup::Audio}, {"nsv", TFileGroup::Video},
    {"au", TFileGroup::Audio},    {"s3m", TFileGroup::Audio},  {"wmv", TFileGroup::Video}, {"m2v", TFileGroup::Video},
    {"wav", TFileGroup::Audio},   {"aif", TFileGroup::Audio},  {"aac", TFileGroup::Audio}, {"mp4", TFileGroup::Audio},
    {"mp1", TFileGroup::Audio},   {"wma", TFileGroup::Audio},  {"voc", TFileGroup::Audio}, {"ogg", TFileGroup::Audio},
    {"avi", TFileGroup::Video},   {"asf", TFileGroup::Video},  {"amf", TFileGroup::Audio}, {"mp2", TFileGroup::Audio},
    {"cda", TFileGroup::Audio},   {"mid", TFileGroup::Audio},  {"mod", TFileGroup::Audio}, {"mpeg", TFileGroup::Video},
    {"mp3", TFileGroup::Audio},   {"xm", TFileGroup::Audio},   {"rmi", TFileGroup::Audio}, {"mpg", TFileGroup::Video},
};

// Field i sits at 19 + 24 * i with its label 5 lower; any check box field sits at 192. For FTP,
// "password" is field 6: top 163, label 168.
constexpr int kFirstFieldTop = 19, kFieldStep = 24, kLabelDrop = 5, kPassiveTop = 192;

bool EqualNoCase(const std::string& a, const std::string& b) {
  // ASCII-only case folding; other bytes must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Case-insensitive, so "ftp" gives 2; -1 when no type name matches.
int TypeIndexOf(const std::string& name) {
  const std::vector<std::string>& names = TConnectionEditor::TypeNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (EqualNoCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

// A control the view did not create is raised as std::logic_error rather than skipped.
TConfigControl& Control(const TSVConfigGroupBox& box, const char* name) {
  TConfigControl* control = box.Find(name);
  if (!control) throw std::logic_error(std::string("The connection editor has no control ") + name);
  return *control;
}

void Place(TBoxPlace& box, int top, int height) { box = {true, top, height}; }
int Bottom(const TBoxPlace& box) { return box.Top + box.Height; }

}  // namespace

const std::vector<std::string>& TConnectionEditor::TypeNames() {
  static const std::vector<std::string> names = {"Select connection type", "HTTP Post", "FTP", "Local Save"};
  return names;
}

const std::vector<TControlSpec>& TConnectionEditor::ConnectionControls() {
  static const std::vector<TControlSpec> controls = {
      {TControlKind::Edit, "name"},     {TControlKind::Edit, "host"},           {TControlKind::Edit, "url"},
      {TControlKind::Edit, "port"},     {TControlKind::Edit, "path"},           {TControlKind::CheckBox, "passive"},
      {TControlKind::Edit, "username"}, {TControlKind::Edit, "password", true}, {TControlKind::Edit, "folder"},
      {TControlKind::Edit, "filename"}, {TControlKind::Edit, "extra"}};
  return controls;
}

const std::vector<TControlSpec>& TConnectionEditor::UpdateControls() {
  static const std::vector<TControlSpec> controls = {{TControlKind::Edit, "history"},
                                                     {TControlKind::Edit, "frequency"}};
  return controls;
}

const std::vector<TControlSpec>& TConnectionEditor::FileOptionControls() {
  static const std::vector<TControlSpec> controls = {{TControlKind::RadioButton, "file_html"},
                                                     {TControlKind::RadioButton, "file_xml"},
                                                     {TControlKind::ComboBox, "template"},
                                                     {TControlKind::Edit, "xsl"}};
  return controls;
}

const std::vector<TControlSpec>& TConnectionEditor::FileTypeControls() {
  static const std::vector<TControlSpec> controls = [] {
    std::vector<TControlSpec> specs;
    for (const TFileType& type : kFileTypes)
      specs.push_back({TControlKind::CheckBox, std::string("ext_") + type.Extension});
    return specs;
  }();
  return controls;
}

TFileGroup TConnectionEditor::GroupOf(const std::string& controlName) {
  for (const TFileType& type : kFileTypes)
    if (controlName == std::string("ext_") + type.Extension) return type.Group;
  // A name of no known extension counts as Other.
  return TFileGroup::Other;
}

TConnectionEditor::TConnectionEditor(TEditorBoxes boxes, TShell& shell, const std::string& templatesFolder)
    : boxes_(boxes), shell_(shell) {
  // Defaults before the first layout: port 80 and the HTML format.
  Control(boxes_.Connection, "port").SetText("80");
  boxes_.FileOptions.SelectRadio(Control(boxes_.FileOptions, "file_html"));
  // Lays out for no type: no fields and no boxes below the type list.
  ChooseType(kNoType);

  std::vector<std::string> templates;
  // A missing templates folder leaves the template list empty; listed lines whose value is empty
  // are skipped.
  if (FolderExists(templatesFolder)) {
    TTiedostot lister;
    lister.SetExt(".html");
    lister.SetDir(templatesFolder);
    for (const std::string& line : lister.Files())
      if (const std::string file = TTiedostot::ValueOf(line); !file.empty()) templates.push_back(file);
  }
  Control(boxes_.FileOptions, "template").SetItems(templates);
}

void TConnectionEditor::ChooseType(int index) {
  // An out-of-range index becomes -1, which LayOut and Accept treat as no type.
  typeIndex_ = index >= 0 && index < static_cast<int>(TypeNames().size()) ? index : -1;
  LayOut();
}

void TConnectionEditor::LayOut() {
  // Every connection control is hidden first; only the chosen type's fields are shown again.
  for (TConfigControl* control : boxes_.Connection.Controls()) control->SetVisible(false);
  TEditorLayout layout;
  // Keeps the previous caption, which only the no-type case leaves unchanged.
  layout.ConnectionCaption = layout_.ConnectionCaption;
  std::vector<const char*> fields;
  int height = 0;
  switch (typeIndex_) {
    case kHttpPost:
      layout.ConnectionCaption = "HTTP Post Connection";
      fields = {"name", "url", "extra"};
      height = 130;
      break;
    case kFtp:
      layout.ConnectionCaption = "FTP Connection";
      fields = {"name", "host", "port", "folder", "filename", "username", "password", "passive"};
      height = 220;
      // Choosing FTP sets port 21 each time, replacing what the field held; StartEdit loads the
      // stored port afterwards, so an edited connection keeps its own.
      Control(boxes_.Connection, "port").SetText("21");
      break;
    case kLocalSave:
      layout.ConnectionCaption = "Local save";
      fields = {"name", "path", "filename"};
      height = 100;
      break;
    default:
      break;
  }

  // With no fields, last stays at kTypeListBottom and no box below the type list is placed.
  int last = kTypeListBottom;
  if (!fields.empty()) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      TConfigControl& control = Control(boxes_.Connection, fields[i]);
      control.SetVisible(true);
      const int top =
          control.Kind() == TControlKind::CheckBox ? kPassiveTop : kFirstFieldTop + static_cast<int>(i) * kFieldStep;
      layout.Fields.push_back({fields[i], top, control.Kind() == TControlKind::CheckBox ? -1 : top + kLabelDrop});
    }
    Place(layout.Connection, kBoxesTop, height);
    // HTTP Post sends form fields: it has no output format to choose.
    const bool fileOptions = typeIndex_ != kHttpPost;
    for (const char* name : {"file_html", "file_xml", "template"})
      Control(boxes_.FileOptions, name).SetVisible(fileOptions);
    // With file options the gaps between boxes are 3, 4 and 3; without them Update sits 4 below
    // the connection box and the file types 3 below Update.
    if (fileOptions) {
      Place(layout.Update, Bottom(layout.Connection) + 3, kUpdateHeight);
      Place(layout.FileOptions, Bottom(layout.Update) + 4, kFileOptionsHeight);
      Place(layout.FileTypes, Bottom(layout.FileOptions) + 3, kFileTypesHeight);
    } else {
      Place(layout.Update, Bottom(layout.Connection) + 4, kUpdateHeight);
      Place(layout.FileTypes, Bottom(layout.Update) + 3, kFileTypesHeight);
    }
    last = Bottom(layout.FileTypes);
  }
  layout.PanelBottom = last + 5;
  layout.ButtonsTop = last + 10;
  // Buttons start 10 below the last box: a last bottom of 400 puts the panel bottom at 405, the
  // buttons at 410 and the window height at 450 plus kButtonHeight.
  layout.WindowHeight = layout.ButtonsTop + kButtonHeight + 40;
  layout_ = std::move(layout);
}

void TConnectionEditor::StartNew(const std::string& typeName) {
  // An empty or unknown type name both give kNoType, since TypeIndexOf's -1 is raised to 0.
  ChooseType(typeName.empty() ? kNoType : std::max(TypeIndexOf(typeName), 0));
}

void TConnectionEditor::StartEdit(xmlNode* connection) {
  // An unknown method gives -1; the type is chosen before loading so the loaded values overwrite
  // layout defaults such as FTP's port.
  ChooseType(TypeIndexOf(Utf8ToAnsi(TextContent(FirstChildElement(connection, "method")))));
  title_ = "EDIT CONNECTION";
  for (TSVConfigGroupBox* box : {&boxes_.Connection, &boxes_.Update, &boxes_.FileOptions, &boxes_.FileTypes}) {
    box->SetConfigNode(connection);
    box->LoadControls();
  }
  // A connection stored without a format (HTTP Post) keeps HTML proposed, so that a change of
  // its type to one that needs a format still writes one.
  TConfigControl& html = Control(boxes_.FileOptions, "file_html");
  if (!html.Checked() && !Control(boxes_.FileOptions, "file_xml").Checked()) boxes_.FileOptions.SelectRadio(html);
  // The name as loaded, compared in StoreInto to detect a rename.
  loadedName_ = Control(boxes_.Connection, "name").Text();
}

bool TConnectionEditor::Accept() {
  const std::string name = Control(boxes_.Connection, "name").Text();
  std::string warning;
  // Checks run in order (type, empty name, forbidden characters); the first failure sets focus_
  // for the view and shows one warning.
  if (typeIndex_ <= kNoType) {
    warning = "Specify connection type";
    focus_ = TEditorFocus::TypeList;
  } else if (name.empty()) {
    warning = "Specify connection name";
    focus_ = TEditorFocus::Name;
  } else if (name.find_first_of(";=+<>|\"[]\\/'") != std::string::npos) {
    warning = "Connection name contains illegal characters (;,=,+,<,>,|,\",[,],\\,/,')";
    focus_ = TEditorFocus::Name;
  } else {
    focus_ = TEditorFocus::None;
    return true;
  }
  shell_.MessageBox("Warning", warning, mb::Ok | mb::IconWarning);
  return false;
}

void TConnectionEditor::CheckGroups(bool audio, bool video, bool other) {
  // Every check box in the file types box takes the flag of its extension's group; unknown names
  // fall into Other.
  for (TConfigControl* control : boxes_.FileTypes.Controls()) {
    if (control->Kind() != TControlKind::CheckBox) continue;
    switch (GroupOf(control->Name())) {
      case TFileGroup::Audio:
        control->SetChecked(audio);
        break;
      case TFileGroup::Video:
        control->SetChecked(video);
        break;
      case TFileGroup::Other:
        control->SetChecked(other);
        break;
    }
  }
}

void TConnectionEditor::CheckAll() { CheckGroups(true, true, true); }
void TConnectionEditor::CheckNone() { CheckGroups(false, false, false); }
void TConnectionEditor::CheckAudioOnly() { CheckGroups(true, false, false); }
void TConnectionEditor::CheckVideoOnly() { CheckGroups(false, true, false); }

void TConnectionEditor::AppendMethod(xmlNode* connection) const {
  // A connection with no type stores an empty method.
  AddTextChild(connection, "method", typeIndex_ >= 0 ? TypeNames()[static_cast<std::size_t>(typeIndex_)] : "");
}

void TConnectionEditor::Test(const TConnectionParts& parts) const {
  // Index 0 or -1 means no type: nothing is delivered.
  if (typeIndex_ <= 0) {
    shell_.MessageBox("Test", "Select connection type", mb::Ok | mb::IconWarning);
    return;
  }
  // A scratch document holds the trial connection, so the dialog's options copy never sees it; it
  // is freed when the function returns.
  TXmlDocument scratch(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* connections = scratch ? xmlNewDocNode(scratch.get(), nullptr, BAD_CAST "Connections", nullptr) : nullptr;
  if (!connections) throw TXmlError("Cannot test the connection: out of memory");
  xmlDocSetRootElement(scratch.get(), connections);
  const TTrialOutcome outcome = TryDelivery(AppendTo(connections), parts);
  shell_.MessageBox("Test", outcome.Text, mb::Ok | (outcome.Delivered ? mb::IconInformation : mb::IconError));
}

xmlNode* TConnectionEditor::AppendTo(xmlNode* connections) const {
  xmlNode* connection = AddTextChild(connections, "connection", "");
  AppendMethod(connection);
  boxes_.Connection.SaveControls(connection);
  // Boxes are saved only when the current layout shows them: a new HTTP Post connection gets no
  // format, and one with no type gets neither format nor update settings.
  if (layout_.FileOptions.Shown) boxes_.FileOptions.SaveControls(connection);
  if (layout_.Update.Shown) boxes_.Update.SaveControls(connection);
  boxes_.FileTypes.SaveControlList(connection, "extensions");
  return connection;
}

std::optional<std::string> TConnectionEditor::StoreInto(xmlNode* connection) const {
  // Frees every child so the element is rewritten from scratch while keeping its place among the
  // connections.
  while (xmlNode* child = connection->children) {
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }
  AppendMethod(connection);
  boxes_.Connection.SaveControls(connection);
  // Unlike AppendTo, every box is saved here whatever the layout shows.
  boxes_.FileOptions.SaveControls(connection);
  boxes_.Update.SaveControls(connection);
  boxes_.FileTypes.SaveControlList(connection, "extensions");
  // Exact comparison: a changed name returns the old one for EditConnection to queue a history
  // move; otherwise nullopt.
  if (Control(boxes_.Connection, "name").Text() != loadedName_) return loadedName_;
  return std::nullopt;
}

}  // namespace sonvira
