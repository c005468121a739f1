/*
 * Builds and runs the modal connection editor over a TConnectionEditor model. The constructor
 * makes one TDialogControl per spec of the four boxes and gives the boxes to the model. Create
 * then makes the Win32 windows and attaches each control to its window and label. Every window of
 * a box is recorded with its offset inside the box, so LayOut can move whole boxes to the tops the
 * model's layout gives and show or hide each box as a group. Command forwards type changes,
 * "Accept", the check buttons and "Test" to the model, and Closing detaches every control.
 */
#include "dll/FormConnection.h"

#include <stdexcept>

#include "dll/Resources.h"
#include "platform/HostPaths.h"
#include "platform/Shell.h"
#include "platform/win32/CodeModule.h"

namespace sonvira {

namespace {

// The ids after 200 run 201 to 205 in this order. The file-type buttons are created with kIdAll +
// i, so All, Audio, Video and None must stay consecutive and in the same order as the button
// captions.
enum : int { kIdTypeList = 200, kIdAll, kIdAudio, kIdVideo, kIdNone, kIdTest };

// kBoxWidth is 380 - 16 = 364, which leaves 8 pixels on each side of every box.
constexpr int kBoxLeft = 8, kBoxWidth = TFormConnection::kClientWidth - 16;
constexpr int kFieldLeft = 96, kFieldWidth = 256, kFieldHeight = 21;
constexpr int kButtonWidth = 75;
constexpr DWORD kEditStyle = WS_TABSTOP | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL;

struct TFieldLabel {
  const char* Name;
  const char* Label;
};
// The connection box's labels ("" for the check box, which has its caption).
constexpr TFieldLabel kConnectionLabels[] = {
    {"name", "&Name:"},     {"host", "&Host:"},         {"url", "&Url:"},          {"port", "&Port:"},
    {"path", "P&ath:"},     {"passive", "Use pa&ssive mode"}, {"username", "Us&ername:"}, {"password", "Pass&word:"},
    {"folder", "&Folder:"}, {"filename", "F&ile name:"}, {"extra", "E&xtra data:"},
};

// Gives "" for a name missing from the table. AddField creates no label window for an empty label.
const char* LabelOf(const std::string& name) {
  for (const TFieldLabel& field : kConnectionLabels)
    if (name == field.Name) return field.Label;
  return "";
}

// The type list's icons by entry: the plug-in's own for "Select connection type", then the types'.
constexpr int kTypeIcons[] = {IDI_SONVIRA_WINDOW, IDI_SONVIRA_HTTP_POST, IDI_SONVIRA_FTP, IDI_SONVIRA_LOCAL_SAVE};

}  // namespace

// The controls are made before the model, because the model is built from the four boxes that
// MakeControls fills. Windows are attached to the controls only later, in Create.
TFormConnection::TFormConnection(const TConnectionParts& parts) : parts_(parts) {
  MakeControls(connection_, TConnectionEditor::ConnectionControls());
  MakeControls(update_, TConnectionEditor::UpdateControls());
  MakeControls(fileOptions_, TConnectionEditor::FileOptionControls());
  MakeControls(fileTypes_, TConnectionEditor::FileTypeControls());
  model_ = std::make_unique<TConnectionEditor>(
      TEditorBoxes{connection_.Box, update_.Box, fileOptions_.Box, fileTypes_.Box}, Shell(),
      HostFolder() + "Plugins\\Sonvira\\templates\\");
}

// The image list exists only once CreateTypeList has run.
TFormConnection::~TFormConnection() {
  if (typeIcons_) ImageList_Destroy(typeIcons_);
}

// controls_ owns each control under its spec name, which is what Control looks up. The box and the
// group get the same control, so the group can show or hide it with the box.
void TFormConnection::MakeControls(TBoxView& box, const std::vector<TControlSpec>& specs) {
  for (const TControlSpec& spec : specs) {
    auto control = std::make_unique<TDialogControl>(spec);
    box.Box.Add(*control);
    box.Group.AddControl(*control);
    controls_[spec.Name] = std::move(control);
  }
}

// The height comes from the model's layout for the current type. The result is true only for IDOK,
// which Command ends with only after the model accepts.
bool TFormConnection::Show(HWND owner) {
  return Run(owner, kCaption, kClientWidth, model_->Layout().WindowHeight) == IDOK;
}

// For "EDIT CONNECTION" this gives 380 - 12 = 368; for any other title it gives 0.
int TFormConnection::HeaderTitleRight() const {
  // An edited connection's title stands at the right.
  return model_->Title() == "EDIT CONNECTION" ? kClientWidth - 12 : 0;
}

// The frame starts at 0,0 with a height of 10, and LayOut gives it its real place and height. It
// joins the group so it shows and hides with its box.
void TFormConnection::Frame(TBoxView& box, const char* caption) {
  box.Frame = Child("BUTTON", caption, BS_GROUPBOX, 0, 0, kBoxWidth, 10);
  box.Group.AddWindow(box.Frame);
}

// x is offset by kBoxLeft, but y is kept relative to the box. The stored offsets are box-relative,
// so LayOut adds the box's top to them.
HWND TFormConnection::Add(TBoxView& box, const char* className, const std::string& text, DWORD style, int x, int y,
                          int width, int height, int id) {
  const HWND window = Child(className, text, style, kBoxLeft + x, y, width, height, id);
  box.Windows.push_back({window, x, y, width, height});
  box.Group.AddWindow(window);
  return window;
}

// The window class follows the control's kind: Edit gives a sunken EDIT, ComboBox gives a
// COMBOBOX, and any other kind gives a BUTTON. A label, when given, is 13 pixels high and is
// stored with the box's windows so it moves with the box.
void TFormConnection::AddField(TBoxView& box, const std::string& name, const std::string& label, DWORD style, int x,
                               int y, int width, int height, int labelX, int labelY, int labelWidth) {
  TDialogControl& control = Control(name);
  HWND labelWindow = nullptr;
  if (!label.empty()) {
    labelWindow = Child("STATIC", label, SS_LEFT, kBoxLeft + labelX, labelY, labelWidth, 13);
    box.Windows.push_back({labelWindow, labelX, labelY, labelWidth, 13});
  }
  const char* className = control.Kind() == TControlKind::Edit       ? "EDIT"
                          : control.Kind() == TControlKind::ComboBox ? "COMBOBOX"
                                                                     : "BUTTON";
  const HWND window = Child(className, "", style, kBoxLeft + x, y, width, height, 0,
                            control.Kind() == TControlKind::Edit ? WS_EX_CLIENTEDGE : 0);
  box.Windows.push_back({window, x, y, width, height});
  control.Attach(window, labelWindow);
}

// A ComboBoxEx needs ICC_USEREX_CLASSES registered before it is created. Item i shows image i, so
// kTypeIcons must list the icons in the same order as TypeNames.
void TFormConnection::CreateTypeList() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_USEREX_CLASSES};
  InitCommonControlsEx(&classes);
  typeList_ = Child(WC_COMBOBOXEXA, "", WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST, kBoxLeft, 56, kBoxWidth,
                    200, kIdTypeList);
  const int side = GetSystemMetrics(SM_CXSMICON);
  typeIcons_ = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 4, 0);
  for (const int id : kTypeIcons) {
    const auto icon = static_cast<HICON>(LoadImageA(CodeModule(), MAKEINTRESOURCEA(id), IMAGE_ICON, side, side, 0));
    ImageList_AddIcon(typeIcons_, icon);
    // ImageList_AddIcon keeps its own copy of the icon, so the loaded icon is destroyed here.
    DestroyIcon(icon);
  }
  SendMessageA(typeList_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(typeIcons_));
  const std::vector<std::string>& names = TConnectionEditor::TypeNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = static_cast<INT_PTR>(i);
    item.pszText = const_cast<char*>(names[i].c_str());
    item.iImage = item.iSelectedImage = static_cast<int>(i);
    SendMessageA(typeList_, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}

void TFormConnection::Create() {
  CreateTypeList();

  // Child order is the order the model stores the fields in; the layout puts them in order.
  Frame(connection_, "");
  for (const TControlSpec& spec : TConnectionEditor::ConnectionControls()) {
    const bool check = spec.Kind == TControlKind::CheckBox;
    // Check boxes get no label window. Every other field is an edit, and Masked specs also get
    // ES_PASSWORD.
    const DWORD style = check ? WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX : kEditStyle | (spec.Masked ? ES_PASSWORD : 0);
    if (check)
      AddField(connection_, spec.Name, "", style, kFieldLeft, 0, 200, 17);
    else
      AddField(connection_, spec.Name, LabelOf(spec.Name), style, kFieldLeft, 0,
               spec.Name == "port" ? 60 : kFieldWidth, kFieldHeight);
  }
  // The check box was created with an empty caption, so its text is set here from the table.
  SetWindowTextA(Control("passive").Window(), LabelOf("passive"));

  Frame(update_, "Update Options");
  AddField(update_, "history", "Song &history:", kEditStyle, 120, 18, 50, kFieldHeight, 8, 23, 108);
  Add(update_, "STATIC", "song(s)", SS_LEFT, 176, 23, 60, 13);
  AddField(update_, "frequency", "Update fre&quency:", kEditStyle, 120, 42, 50, kFieldHeight, 8, 47, 108);
  Add(update_, "STATIC", "song(s)", SS_LEFT, 176, 47, 60, 13);

  Frame(fileOptions_, "File Options");
  // Only the first radio button carries WS_GROUP, so HTML and XML form one group for the arrow
  // keys.
  AddField(fileOptions_, "file_html", "", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 12, 16, 80, 17);
  SetWindowTextA(Control("file_html").Window(), "HT&ML");
  AddField(fileOptions_, "file_xml", "", BS_AUTORADIOBUTTON, 196, 16, 80, 17);
  SetWindowTextA(Control("file_xml").Window(), "XM&L");
  AddField(fileOptions_, "template", "Select &template to use", WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN,
           12, 47, 160, 200, 12, 33, 160);
  // The combo box lists the files: its field only shows the choice.
  if (const HWND field = FindWindowExA(Control("template").Window(), nullptr, "Edit", nullptr))
    SendMessageA(field, EM_SETREADONLY, TRUE, 0);
  // An etched vertical line that separates the template column from the XSL column.
  Add(fileOptions_, "STATIC", "", SS_ETCHEDVERT, 182, 14, 2, 52);
  AddField(fileOptions_, "xsl", "X&SL file", kEditStyle, 196, 47, 156, kFieldHeight, 196, 33, 150);

  Frame(fileTypes_, "Accepted File Types");
  const std::vector<TControlSpec>& types = TConnectionEditor::FileTypeControls();
  // Each caption is the name without its first four characters, and "other" is shown as "others".
  // The check boxes fill 4 columns 66 pixels apart and rows 18 pixels apart. For example, index 5
  // falls in column 1, row 1, at x 78, y 35.
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::string extension = types[i].Name.substr(4);
    const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
    AddField(fileTypes_, types[i].Name, "", (i == 0 ? WS_TABSTOP | WS_GROUP : WS_TABSTOP) | BS_AUTOCHECKBOX,
             12 + column * 66, 17 + row * 18, 62, 17);
    SetWindowTextA(Control(types[i].Name).Window(), extension == "other" ? "others" : extension.c_str());
  }
  const char* const buttons[] = {"&All", "Au&dio only", "&Video only", "N&one"};
  for (int i = 0; i < 4; ++i)
    Add(fileTypes_, "BUTTON", buttons[i], WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 282, 18 + i * 28, 74, 23, kIdAll + i);

  // The three buttons start at 0,0, and LayOut places them under the lowest box.
  test_ = Child("BUTTON", "&Test", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0, 0, kButtonWidth, 25, kIdTest);
  accept_ = Child("BUTTON", "Accept", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 0, kButtonWidth, 25, IDOK);
  cancel_ = Child("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, kButtonWidth, 25, IDCANCEL);

  // The model's type is selected before LayOut so the list and the boxes agree.
  SendMessageA(typeList_, CB_SETCURSEL, static_cast<WPARAM>(model_->TypeIndex()), 0);
  LayOut();
  SetFocus(typeList_);
}

// This first places each box and its windows, then re-places the connection fields in the model's
// order, then places the buttons.
void TFormConnection::LayOut() {
  const TEditorLayout& layout = model_->Layout();
  SetWindowTextA(connection_.Frame, layout.ConnectionCaption.c_str());
  const std::pair<TBoxView*, const TBoxPlace*> boxes[] = {
      {&connection_, &layout.Connection}, {&update_, &layout.Update}, {&fileOptions_, &layout.FileOptions},
      {&fileTypes_, &layout.FileTypes}};
  for (const auto& [box, place] : boxes) {
    Place(box->Frame, kBoxLeft, place->Top, kBoxWidth, place->Height);
    for (const TBoxWindow& window : box->Windows)
      Place(window.Window, kBoxLeft + window.X, place->Top + window.Y, window.Width, window.Height);
    box->Group.Show(place->Shown);
  }

  // The shown fields of the connection box from the top down, in Tab order after the type list.
  HWND previous = typeList_;
  // Inserting each window after the previous one in z-order sets the dialog's Tab order. Tab then
  // runs from the type list through each label and field, top down.
  const auto follow = [&previous](HWND window) {
    SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = window;
  };
  for (const TFieldPlace& field : layout.Fields) {
    TDialogControl& control = Control(field.Name);
    // The stored entry supplies the field's width and height, and the model supplies its top.
    for (const TBoxWindow& window : connection_.Windows)
      if (window.Window == control.Window())
        Place(window.Window, kBoxLeft + window.X, layout.Connection.Top + field.Top, window.Width, window.Height);
    if (control.Label()) {
      Place(control.Label(), kBoxLeft + 8, layout.Connection.Top + field.LabelTop, 84, 13);
      follow(control.Label());
    }
    follow(control.Window());
  }

  Place(test_, kBoxLeft, layout.ButtonsTop, kButtonWidth, 25);
  // buttonsLeft is 380 - 8 - 150 - 6 = 216. Cancel then starts at 297 and ends at 372, which
  // leaves an 8-pixel margin.
  const int buttonsLeft = kClientWidth - 8 - 2 * kButtonWidth - 6;
  Place(accept_, buttonsLeft, layout.ButtonsTop, kButtonWidth, 25);
  Place(cancel_, buttonsLeft + kButtonWidth + 6, layout.ButtonsTop, kButtonWidth, 25);
  SetWindowHeight(layout.WindowHeight);
}

// Any id or notification not handled here returns false, so the base class handles it; IDCANCEL is
// one of these.
bool TFormConnection::Command(int id, int code, HWND) {
  switch (id) {
    case kIdTypeList:
      // Only a new selection changes the type and re-runs the layout.
      if (code != CBN_SELCHANGE) return false;
      model_->ChooseType(static_cast<int>(SendMessageA(typeList_, CB_GETCURSEL, 0, 0)));
      LayOut();
      return true;
    case IDOK:
      if (model_->Accept()) {
        End(IDOK);
      } else if (model_->Focus() != TEditorFocus::None) {
        const HWND focus = model_->Focus() == TEditorFocus::TypeList ? typeList_ : Control("name").Window();
        SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
      }
      return true;
    case kIdAll:
      model_->CheckAll();
      return true;
    case kIdAudio:
      model_->CheckAudioOnly();
      return true;
    case kIdVideo:
      model_->CheckVideoOnly();
      return true;
    case kIdNone:
      model_->CheckNone();
      return true;
    case kIdTest:
      model_->Test(parts_);
      return true;
    default:
      return false;
  }
}

// Every control lets go of its windows before they are destroyed.
void TFormConnection::Closing() {
  for (auto& [name, control] : controls_) control->Detach();
}

}  // namespace sonvira
