/*
 * Builds the configuration dialog: a tree on the left picks one of five pages, each a
 * TControlGroup of windows and settings controls. The constructor creates every settings control
 * as a TDialogControl and hands them to the model before any window exists. Create makes the
 * windows and attaches the controls, and Closing detaches them so the model can read their state
 * after the windows are gone. The connections list is rebuilt from the model's rows after each
 * new, edit or remove.
 */
#include "dll/FormConfig.h"

#include "Version.h"
#include "dll/FormConnection.h"
#include "dll/Resources.h"
#include "lib/xml/Xml.h"
#include "platform/Shell.h"
#include "platform/win32/CodeModule.h"
#include "ui/UpdateCheck.h"
#include "ui/dialogs/OptionPages.h"

namespace sonvira {

namespace {

// Child ids start at 100, clear of IDOK and IDCANCEL, which the Apply and Cancel buttons use.
enum : int { kIdTree = 100, kIdList, kIdNew, kIdEdit, kIdRemove, kIdWebLink, kIdMailLink };

// Page coordinates: Add and AddField offset x and y from here, so x 16, y 22 lands at 144, 78 in
// the client area.
constexpr int kPageLeft = 128, kPageTop = 56, kPageWidth = 364, kPageHeight = 168;
constexpr int kFieldHeight = 21;
constexpr DWORD kEditStyle = WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD kCheckStyle = WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;

// A copy of the dialog's font with the weight or underline changed; the destructor deletes it.
HFONT DialogFont(HWND dialog, bool bold, bool underline) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  if (bold) font.lfWeight = FW_BOLD;
  font.lfUnderline = underline;
  return CreateFontIndirectA(&font);
}

}  // namespace

// The controls must exist before the model is built, because the pages it receives hold references
// to them.
TFormConfig::TFormConfig(TConnectionParts parts) : parts_(std::move(parts)) {
  MakeControls(options_, OptionsPageControls());
  MakeControls(amazon_, AmazonPageControls());
  MakeControls(proxy_, ProxyPageControls());
  // Shown on the Options page, stored by the model itself.
  controls_[RetryControlSpec().Name] = std::make_unique<TDialogControl>(RetryControlSpec());
  // The form's defaults before the options are loaded.
  Control("image_medium").SetChecked(true);
  // A TXmlError thrown while constructing is caught by ShowConfigDialog, which then shows no
  // dialog.
  model_.emplace(TConfigPages{options_, amazon_, proxy_, &Control(RetryControlSpec().Name)}, Shell());
}

TFormConfig::~TFormConfig() {
  // Each handle is null if Create never ran, so only the resources that were made are freed.
  if (typeIcons_) ImageList_Destroy(typeIcons_);
  if (logo_) DestroyIcon(logo_);
  for (HFONT font : {boldFont_, linkFont_})
    if (font) DeleteObject(font);
}

// Each group box keeps a reference to the control, and controls_ owns it through a unique_ptr, so
// the control's address stays fixed as the map grows.
void TFormConfig::MakeControls(TSVConfigGroupBox& box, const std::vector<TControlSpec>& specs) {
  for (const TControlSpec& spec : specs) {
    auto control = std::make_unique<TDialogControl>(spec);
    box.Add(*control);
    controls_[spec.Name] = std::move(control);
  }
}

void TFormConfig::Show(HWND owner) { Run(owner, kCaption, kClientWidth, kClientHeight); }

// Every window added here joins its page's group, so ShowPage shows and hides it with the page.
HWND TFormConfig::Add(TPage page, const char* className, const std::string& text, DWORD style, int x, int y, int width,
                      int height, int id, DWORD exStyle) {
  const HWND window = Child(className, text, style, kPageLeft + x, kPageTop + y, width, height, id, exStyle);
  pages_[page].AddWindow(window);
  return window;
}

// An edit box gets a STATIC label to its left, placed 4 pixels lower to line up with the text,
// with a 4-pixel gap before the box. For "updatetime" at x 16 with labelWidth 80, the label sits
// at 144 and the box at 228; check boxes and radio buttons carry the label as their own text.
void TFormConfig::AddField(TPage page, const std::string& name, const std::string& label, DWORD style, int x, int y,
                           int width, int height, int labelWidth) {
  TDialogControl& control = Control(name);
  HWND labelWindow = nullptr;
  if (control.Kind() == TControlKind::Edit) {
    labelWindow = Child("STATIC", label, SS_LEFT, kPageLeft + x, kPageTop + y + 4, labelWidth, 13);
    x += labelWidth + 4;
  }
  const HWND window = Child(control.Kind() == TControlKind::Edit ? "EDIT" : "BUTTON",
                            control.Kind() == TControlKind::Edit ? "" : label, style, kPageLeft + x, kPageTop + y,
                            width, height, 0, control.Kind() == TControlKind::Edit ? WS_EX_CLIENTEDGE : 0);
  // Attaching pushes the state the model set into the new window.
  control.Attach(window, labelWindow);
  pages_[page].AddControl(control);
}

void TFormConfig::Create() {
  boldFont_ = DialogFont(Handle(), true, false);
  linkFont_ = DialogFont(Handle(), false, true);
  CreateTree();

  // Each page in a group box of its caption, its controls in the order they show.
  const char* const captions[] = {"About", "Options", "Connections", "Amazon Web Services", "Proxy settings"};
  // Each caption's index is cast to TPage, so the captions must stay in the order of the TPage
  // values.
  for (int page = 0; page < 5; ++page)
    Add(static_cast<TPage>(page), "BUTTON", captions[page], BS_GROUPBOX, 0, 0, kPageWidth, kPageHeight);
  CreateAbout();

  AddField(Options, "enabled", "&Enabled", kCheckStyle, 16, 22, 220, 17);
  AddField(Options, "errors", "Show e&rror messages", kCheckStyle, 16, 44, 220, 17);
  AddField(Options, "dialog", "&Notify song changes", kCheckStyle, 16, 66, 220, 17);
  AddField(Options, "icon", "Show &icon in system tray", kCheckStyle, 16, 88, 220, 17);
  // This control is not in any page's spec list; it is created on its own in the constructor and
  // placed on the Options page here.
  AddField(Options, RetryControlSpec().Name, "Retry &failed deliveries", kCheckStyle, 16, 110, 220, 17);
  AddField(Options, "updatetime", "&Update after", kEditStyle, 16, 138, 40, kFieldHeight, 80);
  Add(Options, "STATIC", "second(s)", SS_LEFT, 146, 142, 80, 13);

  AddField(WebServices, "amazon_id", "Access &Key ID:", kEditStyle, 16, 24, 200, kFieldHeight, 120);
  Add(WebServices, "STATIC", "Preferred image size:", SS_LEFT, 16, 60, 130, 13);
  // WS_GROUP on the first radio button starts a group that the next two join, so choosing one
  // clears the others.
  AddField(WebServices, "image_small", "&Small", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 150, 58, 100, 17);
  AddField(WebServices, "image_medium", "&Medium", BS_AUTORADIOBUTTON, 150, 78, 100, 17);
  AddField(WebServices, "image_large", "&Large", BS_AUTORADIOBUTTON, 150, 98, 100, 17);

  AddField(Proxy, "proxy_address", "Proxy &Address", kEditStyle, 16, 24, 200, kFieldHeight, 120);
  AddField(Proxy, "proxy_port", "Proxy &Port", kEditStyle, 16, 50, 60, kFieldHeight, 120);
  AddField(Proxy, "proxy_username", "Proxy User&name", kEditStyle, 16, 76, 200, kFieldHeight, 120);
  AddField(Proxy, "proxy_password", "Proxy Pass&word", kEditStyle | ES_PASSWORD, 16, 102, 200, kFieldHeight, 120);

  CreateConnections();

  // Right-aligned: an 8-pixel margin, two 75-pixel buttons and a 6-pixel gap between them.
  Child("BUTTON", "Apply", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, kClientWidth - 8 - 75 - 6 - 75, 232, 75, 25,
        IDOK);
  Child("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, kClientWidth - 8 - 75, 232, 75, 25, IDCANCEL);

  // Every group starts out shown, so ShowPage(About) is what hides the other four pages.
  Refill();
  // The About page is in view, with its entry selected.
  TreeView_SelectItem(tree_, TreeView_GetRoot(tree_));
  ShowPage(About);
  SetFocus(tree_);
}

void TFormConfig::CreateTree() {
  // The tree-view and list-view classes must be registered before those windows are created.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  tree_ = Child(WC_TREEVIEWA, "",
                WS_TABSTOP | WS_GROUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_TRACKSELECT |
                    TVS_NOHSCROLL,
                8, kPageTop, 112, 263 - kPageTop - 8, kIdTree, WS_EX_CLIENTEDGE);
  // The item's lParam carries the page key, which Notify passes to ShowPage.
  const auto insert = [this](HTREEITEM parent, const char* text, int key) {
    TVINSERTSTRUCTA item{};
    item.hParent = parent;
    item.hInsertAfter = TVI_LAST;
    item.item.mask = TVIF_TEXT | TVIF_PARAM;
    item.item.pszText = const_cast<char*>(text);
    item.item.lParam = key;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  };
  insert(TVI_ROOT, "About", About);
  const HTREEITEM options = insert(TVI_ROOT, "Options", Options);
  insert(options, "Web services", WebServices);
  insert(options, "Proxy settings", Proxy);
  insert(TVI_ROOT, "Connections", Connections);
  TreeView_Expand(tree_, options, TVE_EXPAND);
}

void TFormConfig::CreateAbout() {
  logo_ = static_cast<HICON>(LoadImageA(CodeModule(), MAKEINTRESOURCEA(IDI_SONVIRA_WINDOW), IMAGE_ICON, 48, 48, 0));
  const HWND logo = Add(About, "STATIC", "", SS_ICON, 16, 24, 48, 48);
  SendMessageA(logo, STM_SETICON, reinterpret_cast<WPARAM>(logo_), 0);
  const HWND title = Add(About, "STATIC", "Sonvira plug-in", SS_LEFT | SS_NOPREFIX, 80, 26, 260, 13);
  SendMessageA(title, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
  Add(About, "STATIC", TConfigDialog::VersionText(), SS_LEFT | SS_NOPREFIX, 80, 44, 260, 13);
  Add(About, "STATIC", "Written by the Sonvira developers", SS_LEFT | SS_NOPREFIX, 80, 60, 260, 13);
  Add(About, "STATIC", "Website:", SS_LEFT, 16, 104, 60, 13);
  // SS_NOTIFY makes a click send STN_CLICKED, which Command handles; Message gives the link the
  // hand cursor.
  webLink_ = Add(About, "STATIC", kHomePageAddress, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 80, 104, 270, 13, kIdWebLink);
  Add(About, "STATIC", "Feedback:", SS_LEFT, 16, 124, 60, 13);
  mailLink_ = Add(About, "STATIC", TConfigDialog::kFeedbackAddress, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 80, 124, 270,
                  13, kIdMailLink);
  for (HWND link : {webLink_, mailLink_}) SendMessageA(link, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_), FALSE);
}

void TFormConfig::CreateConnections() {
  list_ = Add(Connections, WC_LISTVIEWA, "",
              WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 12, 20, 264,
              126, kIdList, WS_EX_CLIENTEDGE);
  // Info tips make the list send LVN_GETINFOTIPA, which Notify answers with the model's row tip.
  SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  const int side = GetSystemMetrics(SM_CXSMICON);
  typeIcons_ = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 3, 0);
  // The image-list order (HTTP Post, FTP, Local Save) is what each row's Icon index refers to.
  // Each icon is copied into the list, so it is destroyed right after.
  for (const int id : {IDI_SONVIRA_HTTP_POST, IDI_SONVIRA_FTP, IDI_SONVIRA_LOCAL_SAVE}) {
    const auto icon = static_cast<HICON>(LoadImageA(CodeModule(), MAKEINTRESOURCEA(id), IMAGE_ICON, side, side, 0));
    ImageList_AddIcon(typeIcons_, icon);
    DestroyIcon(icon);
  }
  // The list does not destroy an image list it shares.
  SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(typeIcons_));
  const char* const columns[] = {"Method", "Name"};
  const int widths[] = {100, 150};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(columns[i]);
    column.cx = Scaled(widths[i]);
    SendMessageA(list_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  // Row tips run over several lines.
  if (const auto tips = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETTOOLTIPS, 0, 0)))
    SendMessageA(tips, TTM_SETMAXTIPWIDTH, 0, Scaled(320));
  Add(Connections, "STATIC", "Right click to open menu", SS_LEFT, 12, 150, 264, 13);
  Add(Connections, "BUTTON", "&New", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 284, 20, 70, 25, kIdNew);
  edit_ = Add(Connections, "BUTTON", "&Edit", WS_TABSTOP | BS_PUSHBUTTON, 284, 50, 70, 25, kIdEdit);
  remove_ = Add(Connections, "BUTTON", "&Remove", WS_TABSTOP | BS_PUSHBUTTON, 284, 80, 70, 25, kIdRemove);
}

void TFormConfig::ShowPage(int key) {
  // Only the page whose key matches is shown; a key from the tree's lParam is always one of the
  // five.
  for (int page = 0; page < 5; ++page) pages_[page].Show(page == key);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TFormConfig::Refill() {
  // Row i of the model becomes item i; the method goes in column 0 with its icon, and the name is
  // set as sub-item 1.
  SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
  const std::vector<TConnectionRow>& rows = model_->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char*>(rows[i].Method.c_str());
    item.iImage = rows[i].Icon;
    SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.mask = LVIF_TEXT;
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(rows[i].Name.c_str());
    SendMessageA(list_, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
  }
  // Deleting the items has cleared the list's selection, so the model's selection is reset to
  // match and Edit and Remove are disabled.
  model_->Select(-1);
  UpdateButtons();
}

void TFormConfig::UpdateButtons() {
  EnableWindow(edit_, model_->CanEditOrRemove());
  EnableWindow(remove_, model_->CanEditOrRemove());
}

void TFormConfig::NewConnection(const std::string& typeName) {
  TFormConnection editor(parts_);
  // The editor is shown modally from the callback; the list is refilled afterwards, whatever the
  // editor returned.
  model_->NewConnection(typeName, editor.Model(), [&](TConnectionEditor&) { return editor.Show(Handle()); });
  Refill();
}

void TFormConfig::EditConnection() {
  TFormConnection editor(parts_);
  model_->EditConnection(editor.Model(), [&](TConnectionEditor&) { return editor.Show(Handle()); });
  Refill();
}

void TFormConfig::RemoveConnection() {
  model_->RemoveConnection();
  Refill();
}

void TFormConfig::PopupMenu(POINT at) {
  const HMENU menu = CreatePopupMenu();
  // Command ids are entry index + 1, because TrackPopupMenu returns 0 when nothing is chosen.
  // Entry 0 is Remove and entry 1 is Edit; the connection types follow, so a choice of 4 creates
  // ConnectionTypes()[1].
  const std::vector<std::string> entries = TConfigDialog::PopupEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // "Remove" and "Edit" need a row.
    const bool enabled = i >= 2 || model_->CanEditOrRemove();
    AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), i + 1, entries[i].c_str());
  }
  // With TPM_RETURNCMD and TPM_NONOTIFY, the choice is returned here and no WM_COMMAND is sent.
  const int chosen =
      static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, Handle(), nullptr));
  DestroyMenu(menu);
  if (chosen == 1)
    RemoveConnection();
  else if (chosen == 2)
    EditConnection();
  else if (chosen >= 3)
    NewConnection(TConfigDialog::ConnectionTypes()[static_cast<std::size_t>(chosen - 3)].Name);
}

bool TFormConfig::Command(int id, int code, HWND) {
  switch (id) {
    case IDOK:
      // A failed save has shown its error; the dialog closes all the same.
      model_->Apply();
      End(IDOK);
      return true;
    case kIdNew:
      // The New button passes no type name, unlike the menu's entries.
      NewConnection("");
      return true;
    case kIdEdit:
      EditConnection();
      return true;
    case kIdRemove:
      RemoveConnection();
      return true;
    case kIdWebLink:
      // Only a click opens the page; other notifications from the link are still reported as
      // handled.
      if (code == STN_CLICKED) model_->OpenWebPage();
      return true;
    case kIdMailLink:
      if (code == STN_CLICKED) model_->WriteFeedback();
      return true;
    default:
      return false;
  }
}

LRESULT TFormConfig::Notify(const NMHDR& header) {
  if (header.hwndFrom == tree_ && header.code == TVN_SELCHANGEDA) {
    const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
    ShowPage(static_cast<int>(change.itemNew.lParam));
  } else if (header.hwndFrom == list_ && header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // LVN_ITEMCHANGED also fires for changes other than state, and only state changes can move the
    // selection. The list's first selected item, or -1 when there is none, goes to the model.
    if (change.uChanged & LVIF_STATE) {
      model_->Select(static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
      UpdateButtons();
    }
  } else if (header.hwndFrom == list_ && header.code == LVN_GETINFOTIPA) {
    auto& tip = const_cast<NMLVGETINFOTIPA&>(reinterpret_cast<const NMLVGETINFOTIPA&>(header));
    const std::string text = model_->RowTip(tip.iItem);
    // The tip is cut to the buffer the list supplies; lstrcpynA always leaves it zero-terminated.
    if (tip.pszText && tip.cchTextMax > 0) lstrcpynA(tip.pszText, text.c_str(), tip.cchTextMax);
  }
  return 0;
}

bool TFormConfig::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == list_) {
    // The coordinates are signed, since screen positions left of or above the primary monitor are
    // negative.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // An lParam of -1 means the menu was asked for from the keyboard, so there is no mouse
    // position.
    if (lParam == -1) {
      // From the keyboard: below the list's top left corner.
      RECT rect{};
      GetWindowRect(list_, &rect);
      at = {rect.left + Scaled(16), rect.top + Scaled(24)};
    }
    PopupMenu(at);
    result = 0;
    return true;
  }
  if (message == WM_SETCURSOR) {
    const auto window = reinterpret_cast<HWND>(wParam);
    // The tree gets the hand cursor as well, in keeping with its hot-tracked items.
    if (window == webLink_ || window == mailLink_ || window == tree_) {
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    }
  }
  return false;
}

void TFormConfig::Closing() {
  // Every control, including the retry one, copies its window's state back before the windows are
  // destroyed, so the model can still read it after the dialog closes.
  for (auto& [name, control] : controls_) control->Detach();
}

void ShowConfigDialog(HWND owner, TConnectionParts parts) {
  std::unique_ptr<TFormConfig> dialog;
  try {
    // Building the form loads the model, and a TXmlError there is shown as an error instead of
    // opening the dialog.
    dialog = std::make_unique<TFormConfig>(std::move(parts));
  } catch (const TXmlError& error) {
    Shell().MessageBox("Error", error.what(), mb::Ok | mb::IconError);
    return;
  }
  dialog->Show(owner);
}

}  // namespace sonvira
