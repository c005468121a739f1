/*
 * Builds an empty dialog template in memory, runs it through DialogBoxIndirectParamA and routes
 * its messages, from WM_INITDIALOG on, to one object whose pointer is stored in DWLP_USER. Run
 * creates the light brush, header bitmap and title font before the dialog starts and deletes them
 * after it ends, so painting and control colouring in between can use them. WM_INITDIALOG sizes
 * the window to the scaled client area, lets the subclass make its controls through Create, then
 * places the window on the work area. Commands, notifications, other messages and the closing go
 * to the subclass's virtual hooks.
 */
#include "dll/ModalDialog.h"

#include <vector>

#include "dll/Resources.h"
#include "platform/Shell.h"
#include "platform/win32/CodeModule.h"
#include "platform/win32/Guard.h"

namespace sonvira {

namespace {

constexpr DWORD kStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr COLORREF kCaptionBlue = RGB(0, 0, 192);

// An empty template: no controls, the caption and the dialog font; WORD-aligned UTF-16.
std::vector<WORD> Template(const std::string& caption) {
  // The zeroed header leaves no items, no extended style and a zero position; cx and cy are dialog
  // units that WM_INITDIALOG replaces with its own pixel size.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* head = reinterpret_cast<DLGTEMPLATE*>(words.data());
  head->style = kStyle;
  head->cx = 100;
  head->cy = 50;
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard class
  const auto addText = [&words](const std::string& text) {
    // Passing -1 makes the count include the closing zero, so the caption ends with its zero in
    // the template; if conversion fails, a single zero word still makes a valid empty text.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> wide(static_cast<std::size_t>(length > 0 ? length : 1), 0);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    words.insert(words.end(), wide.begin(), wide.end());
  };
  addText(caption);
  // The point size and face must follow the caption because the style has DS_SETFONT; the dialog
  // manager then makes the font that Child hands to each control.
  words.push_back(8);  // points
  addText("MS Shell Dlg");
  return words;
}

bool IsGroupBox(HWND control) {
  char className[16] = {};
  GetClassNameA(control, className, sizeof className);
  // Masking with BS_TYPEMASK is needed because button types are small numbers in the low bits, not
  // separate flags; a class name longer than the buffer is cut and fails the compare.
  return lstrcmpiA(className, "Button") == 0 && (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

INT_PTR TModalDialog::Run(HWND owner, const std::string& caption, int clientWidth, int clientHeight) {
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  const HDC screen = GetDC(nullptr);
  dpi_ = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  // A missing DC or a non-positive answer falls back to 96, which keeps every Scaled size
  // positive.
  if (dpi_ <= 0) dpi_ = 96;
  light_ = CreateSolidBrush(GetSysColor(COLOR_3DLIGHT));
  header_ = static_cast<HBITMAP>(LoadImageA(CodeModule(), MAKEINTRESOURCEA(IDB_SONVIRA_HEADER), IMAGE_BITMAP, 0, 0, 0));
  // A negative height asks for the character height in pixels: 16 points at 96 DPI give MulDiv(16,
  // 96, 72) = 21, at 144 DPI 32.
  titleFont_ = CreateFontA(-MulDiv(16, dpi_, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS,
                           "Arial");

  // Message boxes shown meanwhile belong to this dialog, so that they keep it from the user.
  const WindowHandle boxOwner = MessageBoxOwner();
  const std::vector<WORD> words = Template(caption);
  // Blocks until End calls EndDialog; the pointer to this object reaches DialogProc as the
  // WM_INITDIALOG lParam.
  const INT_PTR result =
      DialogBoxIndirectParamA(CodeModule(), reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner, DialogProc,
                              reinterpret_cast<LPARAM>(this));
  // WM_INITDIALOG made this dialog the owner of message boxes; its window is gone now, so the
  // earlier owner comes back.
  SetMessageBoxOwner(boxOwner);
  // Freed only after the dialog has ended, since WM_PAINT and WM_CTLCOLORSTATIC use them up to
  // then; the members are cleared so a later Run starts afresh.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(light_), static_cast<HGDIOBJ>(header_), static_cast<HGDIOBJ>(titleFont_)})
    if (object) DeleteObject(object);
  light_ = nullptr;
  header_ = nullptr;
  titleFont_ = nullptr;
  // Any other result, including -1 when the dialog could not be made, is reported as IDCANCEL.
  return result == IDOK ? IDOK : IDCANCEL;
}

INT_PTR CALLBACK TModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    reinterpret_cast<TModalDialog*>(lParam)->window_ = window;
  }
  auto* dialog = reinterpret_cast<TModalDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object and get FALSE, the
  // dialog manager's default handling.
  if (!dialog) return FALSE;
  return Guarded("dialog", static_cast<INT_PTR>(FALSE), [&] { return dialog->Handle(message, wParam, lParam); });
}

INT_PTR TModalDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetMessageBoxOwner(reinterpret_cast<WindowHandle>(window_));
      RECT frame{0, 0, Scaled(clientWidth_), Scaled(clientHeight_)};
      // Growing the wanted client rectangle by the frame and caption of the real styles makes the
      // client area exactly the scaled size: 300 by 200 at 120 DPI gives a 375 by 250 client area.
      AdjustWindowRectEx(&frame, GetWindowLongA(window_, GWL_STYLE), FALSE, GetWindowLongA(window_, GWL_EXSTYLE));
      SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      // Create runs after the resize, so any size the subclass reads is already the final one.
      Create();
      // Over the middle of the work area: the player's window may be small or off the screen.
      RECT area{}, rect{};
      SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
      GetWindowRect(window_, &rect);
      // Centred across, a third of the way down: a 1920 by 1040 work area and a 400 by 300 window
      // give left 760 and top (1040 - 300) / 3 = 246.
      SetWindowPos(window_, nullptr, area.left + (area.right - area.left - (rect.right - rect.left)) / 2,
                   area.top + (area.bottom - area.top - (rect.bottom - rect.top)) / 3, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      // TRUE lets the dialog manager put the focus on the first control that takes it.
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (Command(id, HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return TRUE;
      // Command gets the first say; Enter and Esc arrive as IDOK and IDCANCEL, and any other
      // unhandled command is swallowed.
      if (id == IDOK || id == IDCANCEL) End(id);
      return TRUE;
    }
    case WM_NOTIFY:
      // A dialog procedure returns only TRUE or FALSE, so the notification's own result has to
      // travel through DWLP_MSGRESULT.
      SetWindowLongPtrA(window_, DWLP_MSGRESULT, Notify(*reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    case WM_PAINT:
      Paint();
      return TRUE;
    case WM_CTLCOLORSTATIC:
      // The brush handle returned here is the message's result and fills the static control's
      // background.
      return reinterpret_cast<INT_PTR>(ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_DESTROY:
      // The controls still exist during WM_DESTROY, so Closing can read their state.
      Closing();
      return FALSE;
    default: {
      LRESULT result = 0;
      // FALSE hands unhandled messages to default processing; a handled result goes through
      // DWLP_MSGRESULT as for WM_NOTIFY.
      if (!Message(message, wParam, lParam, result)) return FALSE;
      SetWindowLongPtrA(window_, DWLP_MSGRESULT, result);
      return TRUE;
    }
  }
}

HBRUSH TModalDialog::ControlColour(HDC dc, HWND control) const {
  // Read-only fields keep the look of fields.
  char className[16] = {};
  GetClassNameA(control, className, sizeof className);
  // Read-only edit fields send WM_CTLCOLORSTATIC too; the window brush with untouched colours
  // keeps them white.
  if (lstrcmpiA(className, "Edit") == 0) return GetSysColorBrush(COLOR_WINDOW);
  // Group box captions and links (labels that take clicks) show in blue.
  if (IsGroupBox(control) || (lstrcmpiA(className, "Static") == 0 && (GetWindowLongA(control, GWL_STYLE) & SS_NOTIFY)))
    SetTextColor(dc, kCaptionBlue);
  // The text background matches light_, so label text blends into the filled area; light_ stays
  // owned by Run.
  SetBkColor(dc, GetSysColor(COLOR_3DLIGHT));
  return light_;
}

void TModalDialog::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  const int headerHeight = Scaled(kHeaderHeight);
  if (header_) {
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, header_);
    BITMAP bitmap{};
    GetObjectA(header_, sizeof bitmap, &bitmap);
    // A narrower dialog shows the band's right end, where its arcs are.
    const int from = bitmap.bmWidth > client.right ? bitmap.bmWidth - client.right : 0;
    StretchBlt(dc, 0, 0, client.right, headerHeight, source, from, 0, bitmap.bmWidth - from, bitmap.bmHeight, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  }
  const HGDIOBJ oldFont = SelectObject(dc, titleFont_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const std::string title = HeaderTitle();
  const int right = HeaderTitleRight();
  // The title starts 12 scaled pixels in and ends at the scaled HeaderTitleRight (right-aligned)
  // or the client's right edge, 2 pixels above the band's bottom.
  RECT titleArea{Scaled(12), 0, right > 0 ? Scaled(right) : client.right, headerHeight - Scaled(2)};
  DrawTextA(dc, title.c_str(), -1, &titleArea,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (right > 0 ? DT_RIGHT : DT_LEFT));
  SelectObject(dc, oldFont);

  // The group boxes stand out from the dialog in a lighter colour, below their caption line.
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child) || !IsGroupBox(child)) continue;
    RECT box{};
    GetWindowRect(child, &box);
    // The window rectangle is in screen coordinates; mapping both corners as two points puts it in
    // this dialog's client coordinates.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
    // Starting 6 scaled pixels lower leaves the upper half of the caption line on the dialog's own
    // background.
    box.top += Scaled(6);
    FillRect(dc, &box, light_);
  }
  EndPaint(window_, &paint);
}

HWND TModalDialog::Child(const char* className, const std::string& text, DWORD style, int x, int y, int width,
                         int height, int id, DWORD exStyle) const {
  const HWND control =
      CreateWindowExA(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, Scaled(x), Scaled(y),
                      Scaled(width), Scaled(height), window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      CodeModule(), nullptr);
  // Controls made with CreateWindowEx would otherwise use the system font, not the dialog's
  // DS_SETFONT font.
  SendMessageA(control, WM_SETFONT, SendMessageA(window_, WM_GETFONT, 0, 0), FALSE);
  return control;
}

void TModalDialog::Place(HWND control, int x, int y, int width, int height) const {
  SetWindowPos(control, nullptr, Scaled(x), Scaled(y), Scaled(width), Scaled(height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TModalDialog::SetWindowHeight(int height) const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  // Only the outer height changes, at 96 DPI; width and position stay, and the whole window is
  // repainted so the header and group boxes are redrawn.
  SetWindowPos(window_, nullptr, 0, 0, rect.right - rect.left, Scaled(height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, TRUE);
}

// DialogBoxIndirectParamA in Run returns this result once the current message has been handled.
void TModalDialog::End(INT_PTR result) { EndDialog(window_, result); }

}  // namespace sonvira
