// The song window as Win32 draws it: a hidden tool window of the designed size that never takes
// the focus, its controls where they belong, the labels and the cover as a person sees them, and
// the slide-in driven by the model on real timers.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dll/FormSongInfo.h"
#include "platform/EventLoop.h"
#include "platform/HostPaths.h"
#include "platform/Shell.h"
#include "platform/win32/CodeModule.h"
#include "support/Jpeg.h"
#include "support/TempFolder.h"
#include "ui/SongWindow.h"
#include "win32/Win32Screen.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;

// GetWindowRect gives screen coordinates. MapWindowPoints treats the RECT as two POINTs and
// converts both into the parent's client coordinates.
RECT ClientRectOf(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Text longer than 255 characters is cut off at the buffer.
std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Reads the LOGFONT of the font the control reports through WM_GETFONT.
LOGFONTA FontOf(HWND control) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// The fixed captions, found by their text.
HWND ChildWithText(HWND parent, const std::string& text) {
  // Walks the direct children in z-order and returns the first whose text matches exactly. It
  // returns nullptr when none matches, which the ASSERT_NE below turns into a failure.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (TextOf(child) == text) return child;
  return nullptr;
}

TEST(Win32FormSongInfo, HiddenToolWindowOfTheDesignedSizeWithItsControls) {
  TFormSongInfo form;
  const HWND window = form.Handle();
  ASSERT_NE(window, nullptr);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  EXPECT_STREQ(className, "SonviraSongWindow");
  EXPECT_EQ(TextOf(window), "Sonvira plug-in");
  EXPECT_FALSE(form.IsVisible());
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  // The window's instance handle must be the module that CodeModule() returns.
  EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), CodeModule());
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  // Each extended-style flag is checked on its own, so a failure names the missing flag.
  for (const LONG_PTR flag : {WS_EX_TOOLWINDOW, WS_EX_TOPMOST, WS_EX_NOACTIVATE}) EXPECT_TRUE(exStyle & flag) << flag;
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION);

  RECT client, frame;
  GetClientRect(window, &client);
  GetWindowRect(window, &frame);
  // The client area is 268 × 116. WindowWidth includes the frame, so it is compared with the outer
  // rectangle.
  EXPECT_EQ(client.right, 268);
  EXPECT_EQ(client.bottom, 116);
  EXPECT_EQ(form.WindowWidth(), frame.right - frame.left);

  struct TPlace {
    HWND control;
    RECT expected;  // left, top, right, bottom in the client area
    bool bold;
  };
  // Captions are bold and values are normal. Each value starts two pixels after its caption: for
  // example, Title's caption ends at 88..134 and its value runs from 136 to 264.
  const TPlace places[] = {
      {ChildWithText(window, "Playing"), {88, 16, 134, 29}, true},
      {ChildWithText(window, "Title"), {88, 32, 134, 45}, true},
      {ChildWithText(window, "Artist"), {88, 48, 134, 61}, true},
      {ChildWithText(window, "Album"), {88, 64, 134, 77}, true},
      {form.LabelControl(TLabel::Playing), {136, 16, 188, 29}, false},
      {form.LabelControl(TLabel::Title), {136, 32, 264, 45}, false},
      {form.LabelControl(TLabel::Artist), {136, 48, 264, 61}, false},
      {form.LabelControl(TLabel::Album), {136, 64, 264, 77}, false},
      {form.LabelControl(TLabel::ImageType), {8, 80, 260, 93}, false},
      {form.LabelControl(TLabel::Connection), {8, 96, 108, 109}, false},
  };
  for (const TPlace& place : places) {
    ASSERT_NE(place.control, nullptr);
    const RECT rect = ClientRectOf(place.control);
    EXPECT_EQ(rect.left, place.expected.left) << TextOf(place.control);
    EXPECT_EQ(rect.top, place.expected.top) << TextOf(place.control);
    EXPECT_EQ(rect.right, place.expected.right) << TextOf(place.control);
    EXPECT_EQ(rect.bottom, place.expected.bottom) << TextOf(place.control);
    // "&" is never an access key here.
    EXPECT_TRUE(GetWindowLongPtrA(place.control, GWL_STYLE) & SS_NOPREFIX);
    const LOGFONTA font = FontOf(place.control);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(font.lfHeight, -11);  // 8 points at 96 DPI
    EXPECT_EQ(font.lfWeight, place.bold ? FW_BOLD : FW_NORMAL);
  }
  // Every value label starts out empty.
  for (const TLabel label : {TLabel::Playing, TLabel::Title, TLabel::Artist, TLabel::Album, TLabel::ImageType,
                             TLabel::Connection})
    EXPECT_EQ(TextOf(form.LabelControl(label)), "");

  const HWND progress = form.ProgressBar();
  GetClassNameA(progress, className, sizeof className);
  EXPECT_STREQ(className, PROGRESS_CLASSA);
  EXPECT_TRUE(GetWindowLongPtrA(progress, GWL_STYLE) & PBS_SMOOTH);
  const RECT bar = ClientRectOf(progress);
  EXPECT_EQ(bar.left, 112);
  EXPECT_EQ(bar.top, 96);
  EXPECT_EQ(bar.right - bar.left, 137);
  EXPECT_EQ(bar.bottom - bar.top, 17);
  form.SetProgressMaximum(3);
  form.SetProgressPosition(2);
  // With FALSE, PBM_GETRANGE returns the upper limit, 3 after SetProgressMaximum(3).
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, FALSE, 0), 3);
  EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 2);

  // Our own icons: the window's, and four different ones for the tray.
  EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
  // The small icon is the Window icon itself.
  EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(form.IconHandle(TIcon::Window)));
  const std::vector<HICON> icons = {form.IconHandle(TIcon::Frame0), form.IconHandle(TIcon::Frame1),
                                    form.IconHandle(TIcon::Disabled), form.IconHandle(TIcon::Window)};
  // Each icon is compared with every earlier one, so all four must be distinct.
  for (std::size_t i = 0; i < icons.size(); ++i) {
    EXPECT_NE(icons[i], nullptr) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(icons[i], icons[j]);
  }
}

TEST(Win32FormSongInfo, LabelsShowAmpersandsAsWritten) {
  // The model doubles "&" in song texts; a connection's name comes as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"Rock && Roll", "Rock & Roll"}, {"R&B", "R&B"}, {"a&&&&b", "a&&b"}, {"&&&", "&&"}, {"&", "&"}, {"", ""},
  };
  // LabelText turns each "&&" back into one "&" and leaves a lone "&" as it is. For example,
  // "a&&&&b" becomes "a&&b", and "&&&" becomes "&&".
  for (const auto& [given, shown] : cases) EXPECT_EQ(LabelText(given), shown) << given;

  TFormSongInfo form;
  form.SetLabel(TLabel::Title, "Rock && Roll");
  // "R&B radio" has a lone "&", so it is shown unchanged.
  form.SetLabel(TLabel::Connection, "R&B radio");
  EXPECT_EQ(TextOf(form.LabelControl(TLabel::Title)), "Rock & Roll");
  EXPECT_EQ(TextOf(form.LabelControl(TLabel::Connection)), "R&B radio");
}

TEST(Win32FormSongInfo, SkyBlueWithTheCoverStretchedOverItsSquare) {
  TFormSongInfo form;
  const COLORREF skyBlue = RGB(166, 202, 240);
  // The cover square spans 8 to 81 on each axis. The inside points lie within it, and the outside
  // points, such as x = 84, lie beyond it.
  const RECT area = form.PictureArea();
  EXPECT_EQ(area.left, 8);
  EXPECT_EQ(area.top, 8);
  EXPECT_EQ(area.right - area.left, 73);
  EXPECT_EQ(area.bottom - area.top, 73);
  const POINT inside[] = {{9, 9}, {44, 44}, {79, 79}, {79, 9}};
  const POINT outside[] = {{4, 4}, {84, 44}, {262, 4}, {44, 84}, {262, 110}};
  {
    const test::TPrintedClient empty(form.Handle());
    // The background is compared with a tolerance of 0, because it is drawn as an exact colour.
    for (const POINT p : inside) EXPECT_TRUE(test::Near(empty.Pixel(p.x, p.y), skyBlue, 0)) << p.x << "," << p.y;
  }

  // Wider than high, and decoded scaled down: still fills the whole square.
  const COLORREF orange = RGB(240, 120, 20);
  // The JPEG is 800 × 300. The decoded picture is narrower than 800 but at least 146 high, twice
  // the square's 73, and it is stretched to cover the whole square despite its shape.
  form.ShowPicture(test::MakeSolidJpeg(800, 300, 240, 120, 20));
  EXPECT_GE(form.Picture().Height(), 146);
  EXPECT_LT(form.Picture().Width(), 800);
  {
    const test::TPrintedClient shown(form.Handle());
    // The cover uses the default tolerance, because JPEG decoding only approximates the orange.
    // The points outside the square must stay exact sky blue.
    for (const POINT p : inside) EXPECT_TRUE(test::Near(shown.Pixel(p.x, p.y), orange)) << p.x << "," << p.y;
    for (const POINT p : outside) EXPECT_TRUE(test::Near(shown.Pixel(p.x, p.y), skyBlue, 0)) << p.x << "," << p.y;
  }

  // Bytes that are no picture leave the shown one alone; the model then clears it.
  EXPECT_THROW(form.ShowPicture("no picture"), TJpegError);
  EXPECT_FALSE(form.Picture().Empty());
  form.ClearPicture();
  const test::TPrintedClient cleared(form.Handle());
  EXPECT_TRUE(test::Near(cleared.Pixel(44, 44), skyBlue, 0));
}

TEST(Win32FormSongInfo, ShowingNeverTakesTheFocusFromThePlayer) {
  const HWND player = CreateWindowExA(0, "STATIC", "player", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(player, nullptr);
  SetForegroundWindow(player);
  SetFocus(player);
  // Messages are pumped so activation settles before the foreground and focus windows are
  // recorded.
  test::PumpMessages(50ms);
  const HWND foreground = GetForegroundWindow();
  const HWND focus = GetFocus();

  TFormSongInfo form;
  const TWorkArea area = form.WorkArea();
  // Places the window against the right edge of the work area, 150 pixels above its bottom, with a
  // height of 144.
  form.PlaceWindow(area.Width - form.WindowWidth(), area.Height - 150, 144);
  form.ShowWindow();
  form.MakeTopmost();
  test::PumpMessages(100ms);
  EXPECT_TRUE(form.IsVisible());
  EXPECT_EQ(GetForegroundWindow(), foreground);
  EXPECT_EQ(GetFocus(), focus);
  // ForegroundWindow reports the player's window, not the song window.
  EXPECT_EQ(form.ForegroundWindow(), reinterpret_cast<WindowHandle>(foreground));
  // A click on it does not activate it either.
  EXPECT_EQ(SendMessageA(form.Handle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(form.Handle()),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  // The close box only hides it.
  SendMessageA(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(form.Handle()));
  EXPECT_FALSE(form.IsVisible());
  DestroyWindow(player);
}

// Records message boxes instead of showing them.
class TQuietShell : public TShell {
 public:
  // Answers every message box with Ok and every address with success, without showing anything.
  int MessageBox(const std::string&, const std::string&, unsigned) override { return id::Ok; }
  bool OpenAddress(const std::string&) override { return true; }
};

TEST(Win32FormSongInfo, SlidesInAtTheBottomRightOfTheWorkAreaAndOutAgain) {
  test::TTempFolder folder;
  // The host executable path is pointed into the temporary folder for this test and cleared again
  // at the end.
  OverrideHostExecutablePath(test::WindowsName(folder.Path() / "winamp.exe"));
  TQuietShell shell;
  // The inner block destroys the loop, the form and the song window while this shell is still set.
  // Only after that does SetShell(nullptr) remove it.
  SetShell(&shell);
  {
    TEventLoop loop;
    TFormSongInfo form;
    TWatcherOptions options;
    options.SVShowDialog = true;
    TSongWindow window(loop, form, options);
    EXPECT_FALSE(form.IsVisible());
    window.SlideIn();
    EXPECT_TRUE(form.IsVisible());
    // 15 steps of 10 ms; Wine's timers are coarser.
    loop.StartTimer(1000ms, false, [&] { loop.Quit(); });
    loop.Run();
    const TWorkArea area = form.WorkArea();
    RECT frame;
    GetWindowRect(form.Handle(), &frame);
    // After the slide, the frame's right edge meets the work area's width and its top sits 150
    // above the bottom, as PlaceWindow set it in the focus test.
    EXPECT_EQ(frame.right, area.Width);
    EXPECT_EQ(frame.top, area.Height - 150);
    EXPECT_EQ(frame.bottom - frame.top, 144);
    // SlideOut hides the window at once.
    window.SlideOut();
    EXPECT_FALSE(form.IsVisible());
  }
  SetShell(nullptr);
  OverrideHostExecutablePath("");
}

}  // namespace
}  // namespace sonvira
