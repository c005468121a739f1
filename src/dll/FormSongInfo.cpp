/*
 * Runs a small topmost tool window that never takes activation and shows the playing song:
 * captions with values, a progress bar and a picture. The same window also carries the
 * notification-area icon and its popup menu. The constructor reads the screen DPI, makes the
 * brush, fonts and icons, registers the class, creates the window with this object as its creation
 * parameter, then builds the controls and the tray icon. WindowProc finds the object again through
 * GWLP_USERDATA and passes messages to Handle. Release undoes the construction, both when the
 * constructor fails and in the destructor.
 */
#include "dll/FormSongInfo.h"

#include <commctrl.h>

#include <stdexcept>

#include "dll/Resources.h"
#include "dll/TrayPopupMenu.h"
#include "platform/win32/CodeModule.h"
#include "platform/win32/Guard.h"

namespace sonvira {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Never activated, not on the taskbar, above other windows.
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
constexpr int kPictureLeft = 8, kPictureTop = 8, kPictureSide = 73;
constexpr int kLabelHeight = 13;
constexpr int kCaptionX = 88, kValueX = 136;

HICON LoadIconSized(int id, int side) {
  return static_cast<HICON>(LoadImageA(CodeModule(), MAKEINTRESOURCEA(id), IMAGE_ICON, side, side, 0));
}

HFONT CreateDialogFont(int dpi, int weight) {
  return CreateFontA(-MulDiv(8, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

}  // namespace

// Collapses each "&&" to a single "&", so "Rock && Roll" becomes "Rock & Roll". The labels use
// SS_NOPREFIX, so the text is shown exactly as it is.
std::string LabelText(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    shown += text[i];
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
  }
  return shown;
}

TFormSongInfo::TFormSongInfo() {
  const HINSTANCE module = CodeModule();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);

  // When there is no screen DC, or the value is not positive, the DPI falls back to 96, which
  // makes Scaled return its input unchanged.
  const HDC screen = GetDC(nullptr);
  dpi_ = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi_ <= 0) dpi_ = 96;

  background_ = CreateSolidBrush(kSkyBlue);
  font_ = CreateDialogFont(dpi_, FW_NORMAL);
  boldFont_ = CreateDialogFont(dpi_, FW_BOLD);
  bigIcon_ = LoadIconSized(IDI_SONVIRA_WINDOW, GetSystemMetrics(SM_CXICON));
  const int small = GetSystemMetrics(SM_CXSMICON);
  smallIcons_[static_cast<std::size_t>(TIcon::Frame0)] = LoadIconSized(IDI_SONVIRA_FRAME0, small);
  smallIcons_[static_cast<std::size_t>(TIcon::Frame1)] = LoadIconSized(IDI_SONVIRA_FRAME1, small);
  smallIcons_[static_cast<std::size_t>(TIcon::Disabled)] = LoadIconSized(IDI_SONVIRA_DISABLED, small);
  smallIcons_[static_cast<std::size_t>(TIcon::Window)] = LoadIconSized(IDI_SONVIRA_WINDOW, small);

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);

  // The client size is scaled first, then grown to the outer size for this style. The width is
  // kept because PlaceWindow always uses it.
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  windowWidth_ = frame.right - frame.left;
  // Without an owner: the player's windows never hide or move it.
  window_ = CreateWindowExA(kExStyle, kClassName, kCaption, kStyle, 0, 0, windowWidth_, frame.bottom - frame.top,
                            nullptr, nullptr, module, this);
  // A constructor that throws runs no destructor, so whatever was already made is released here.
  if (!window_) {
    Release();
    throw std::runtime_error("cannot create the song window");
  }
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(IconHandle(TIcon::Window)));
  CreateControls();
  tray_.emplace(window_);
  // Explorer tells every top-level window when it has restarted, with an empty notification area.
  taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
}

TFormSongInfo::~TFormSongInfo() { Release(); }

// The tray icon goes before its window, and the window before its class, because a class cannot be
// unregistered while a window of it exists. Every handle is set to nullptr so that nothing is
// freed twice.
void TFormSongInfo::Release() {
  if (tray_ && tray_->Shown()) tray_->Delete();
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
  // The class must not outlive the plug-in's code.
  UnregisterClassA(kClassName, CodeModule());
  for (HICON& icon : smallIcons_) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
  if (bigIcon_) DestroyIcon(bigIcon_);
  bigIcon_ = nullptr;
  for (HGDIOBJ* object : {reinterpret_cast<HGDIOBJ*>(&font_), reinterpret_cast<HGDIOBJ*>(&boldFont_),
                          reinterpret_cast<HGDIOBJ*>(&background_)}) {
    if (*object) DeleteObject(*object);
    *object = nullptr;
  }
}

// MulDiv rounds. For example, 73 pixels at 144 dpi gives 109.5, which rounds to 110.
int TFormSongInfo::Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

// Every position and width is in 96-dpi units and is scaled here; every label is 13 units high.
HWND TFormSongInfo::CreateLabel(const char* text, int x, int y, int width, DWORD style, HFONT font) {
  const HWND label = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, Scaled(x),
                                     Scaled(y), Scaled(width), Scaled(kLabelHeight), window_, nullptr, CodeModule(),
                                     nullptr);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return label;
}

// Captions stand at x 88 and are 46 wide; the values start at x 136. The rows are 16 units apart,
// starting at 16.
void TFormSongInfo::CreateControls() {
  const int valueWidth = kClientWidth - kValueX - 4;
  static const char* const kCaptions[] = {"Playing", "Title", "Artist", "Album"};
  for (int row = 0; row < 4; ++row)
    CreateLabel(kCaptions[row], kCaptionX, 16 + 16 * row, kValueX - kCaptionX - 2, SS_LEFT, boldFont_);
  auto at = [this](TLabel label) -> HWND& { return labels_[static_cast<std::size_t>(label)]; };
  // The play state wraps within its 52 pixels; the texts end in "..." when too long.
  at(TLabel::Playing) = CreateLabel("", kValueX, 16, 52, SS_LEFT, font_);
  at(TLabel::Title) = CreateLabel("", kValueX, 32, valueWidth, SS_LEFT | SS_ENDELLIPSIS, font_);
  at(TLabel::Artist) = CreateLabel("", kValueX, 48, valueWidth, SS_LEFT | SS_ENDELLIPSIS, font_);
  at(TLabel::Album) = CreateLabel("", kValueX, 64, valueWidth, SS_LEFT | SS_ENDELLIPSIS, font_);
  at(TLabel::ImageType) = CreateLabel("", 8, 80, kClientWidth - 16, SS_LEFT | SS_ENDELLIPSIS, font_);
  // It is 100 wide, so it ends 4 units before the progress bar at x 112.
  at(TLabel::Connection) = CreateLabel("", 8, 96, 112 - 8 - 4, SS_LEFT | SS_ENDELLIPSIS, font_);
  progress_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, Scaled(112), Scaled(96),
                              Scaled(137), Scaled(17), window_, nullptr, CodeModule(), nullptr);
}

RECT TFormSongInfo::PictureArea() const {
  return {Scaled(kPictureLeft), Scaled(kPictureTop), Scaled(kPictureLeft + kPictureSide),
          Scaled(kPictureTop + kPictureSide)};
}

// WM_NCCREATE is the first message that carries the creation parameter. window_ is set only after
// CreateWindowExA returns, so messages sent while the window is being created go to
// DefWindowProcA.
LRESULT CALLBACK TFormSongInfo::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* form = reinterpret_cast<TFormSongInfo*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!form || form->window_ != window) return DefWindowProcA(window, message, wParam, lParam);
  return Guarded("song window", LRESULT{0}, [&] { return form->Handle(message, wParam, lParam); });
}

// The notify icon's callback passes lParam on to the callback, if one is set.
LRESULT TFormSongInfo::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TNotifyIcon::kCallbackMessage) {
    if (trayCallback_) trayCallback_(lParam);
    return 0;
  }
  // The check against 0 keeps a failed registration from matching message 0. Re-adding the icon
  // after Explorer restarts is left to the tray's Restore.
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    if (tray_) tray_->Restore();
    return 0;
  }
  switch (message) {
    // A click does not activate the window either.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_CLOSE:
      // The close box only hides it: the window lives as long as the plug-in.
      HideWindow();
      return 0;
    // Returning 1 tells the window that the background was erased.
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
      return 1;
    }
    // The labels draw on the same sky-blue brush as the background.
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, kSkyBlue);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(background_);
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window_, &paint);
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    // This draws into the DC it is given, and erases first only when PRF_ERASEBKGND is set.
    case WM_PRINTCLIENT: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      if (lParam & PRF_ERASEBKGND) Handle(WM_ERASEBKGND, wParam, 0);
      Paint(dc);
      return 0;
    }
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}

// Only the picture is painted here; the texts and the bar are child windows.
void TFormSongInfo::Paint(HDC dc) const { picture_.Draw(dc, PictureArea()); }

bool TFormSongInfo::IsVisible() const { return IsWindowVisible(window_) != FALSE; }

// SWP_SHOWWINDOW shows the window without activating it, and also puts it back at the top.
void TFormSongInfo::ShowWindow() {
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TFormSongInfo::HideWindow() { ::ShowWindow(window_, SW_HIDE); }

void TFormSongInfo::PlaceWindow(int left, int top, int height) {
  SetWindowPos(window_, nullptr, left, top, windowWidth_, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFormSongInfo::MakeTopmost() {
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// When SPI_GETWORKAREA fails, the whole screen is used.
TWorkArea TFormSongInfo::WorkArea() const {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  // The model places the window from the work area's right and bottom edges.
  return {area.right, area.bottom};
}

WindowHandle TFormSongInfo::ForegroundWindow() const {
  return reinterpret_cast<WindowHandle>(GetForegroundWindow());
}

WindowHandle TFormSongInfo::FocusWindow() const { return reinterpret_cast<WindowHandle>(GetFocus()); }

// Nothing is done for a null or destroyed window, or for one that is already in the foreground.
void TFormSongInfo::SetForegroundWindow(WindowHandle window) {
  const HWND handle = reinterpret_cast<HWND>(window);
  if (handle && IsWindow(handle) && GetForegroundWindow() != handle) ::SetForegroundWindow(handle);
}

void TFormSongInfo::SetLabel(TLabel label, const std::string& text) {
  SetWindowTextA(LabelControl(label), LabelText(text).c_str());
}

// PBM_SETRANGE32 takes the minimum in wParam, here 0.
void TFormSongInfo::SetProgressMaximum(int maximum) { SendMessageA(progress_, PBM_SETRANGE32, 0, maximum); }

void TFormSongInfo::SetProgressPosition(int position) {
  SendMessageA(progress_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// The picture is sized to the scaled side, and only its square is invalidated and erased.
void TFormSongInfo::ShowPicture(const std::string& jpegBytes) {
  picture_.Set(jpegBytes, Scaled(kPictureSide));
  const RECT area = PictureArea();
  InvalidateRect(window_, &area, TRUE);
}

void TFormSongInfo::ClearPicture() {
  picture_.Clear();
  const RECT area = PictureArea();
  InvalidateRect(window_, &area, TRUE);
}

// tray_ is set in the constructor, so these calls rely on construction having finished.
void TFormSongInfo::TrayAdd(TIcon icon) { tray_->Add(IconHandle(icon)); }

void TFormSongInfo::TrayModify(TIcon icon) { tray_->Modify(IconHandle(icon)); }

void TFormSongInfo::TrayDelete() { tray_->Delete(); }

// The menu opens at the cursor, and Track's string is returned.
std::string TFormSongInfo::PopupMenu(const TTrayMenu& menu) {
  POINT cursor{};
  GetCursorPos(&cursor);
  return TTrayPopupMenu(menu).Track(window_, cursor);
}

}  // namespace sonvira
