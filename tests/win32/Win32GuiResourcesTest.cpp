// A thousand passes that show covers leave no GDI or USER object behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dll/FormSongInfo.h"
#include "dll/TrayPopupMenu.h"
#include "platform/ManualScheduler.h"
#include "platform/HostPaths.h"
#include "platform/Shell.h"
#include "support/Jpeg.h"
#include "support/TempFolder.h"
#include "ui/SongWindow.h"
#include "win32/Win32Screen.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;

struct TGuiObjects {
  DWORD Gdi = 0;
  DWORD User = 0;
};

// GetGuiResources where the system counts (Windows). Wine answers 0 there, but takes handles
// without their upper word: every GDI handle, menu, icon and window of ours is found by trying
// each one.
TGuiObjects CountGuiObjects() {
  const HANDLE process = GetCurrentProcess();
  TGuiObjects counted{GetGuiResources(process, GR_GDIOBJECTS), GetGuiResources(process, GR_USEROBJECTS)};
  if (counted.Gdi != 0) return counted;
  for (UINT_PTR handle = 1; handle < 0x10000; ++handle)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0) ++counted.Gdi;
  for (UINT_PTR handle = 1; handle < 0x10000; ++handle) {
    if (IsMenu(reinterpret_cast<HMENU>(handle))) ++counted.User;
    const HWND window = reinterpret_cast<HWND>(handle);
    DWORD process = 0;
    if (IsWindow(window) && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId())
      ++counted.User;
    ICONINFO icon;
    if (GetIconInfo(reinterpret_cast<HICON>(handle), &icon)) {
      ++counted.User;
      if (icon.hbmMask) DeleteObject(icon.hbmMask);
      if (icon.hbmColor) DeleteObject(icon.hbmColor);
    }
  }
  return counted;
}

class TQuietShell : public TShell {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned) override { return id::Ok; }
  bool OpenAddress(const std::string&) override { return true; }
};

TEST(Win32GuiResources, FlatAfterAThousandPassesWithCovers) {
  test::TTempFolder folder;
  OverrideHostExecutablePath(test::WindowsName(folder.Path() / "winamp.exe"));
  TQuietShell shell;
  SetShell(&shell);
  const std::string covers[] = {test::MakeJpeg(300, 300, 7), test::MakeSolidJpeg(120, 90, 200, 30, 30),
                                test::MakeJpeg(64, 64)};
  {
    TManualScheduler scheduler;
    TFormSongInfo form;
    TWatcherOptions options;
    options.SVShowDialog = true;
    options.SVShowIcon = true;
    options.SVEnabled = true;
    TSongWindow window(scheduler, form, options);
    // One pass as the window sees it: the song change slides it in and animates the icon, the
    // pass's calls show the song with its cover and the progress, the menu is built once, and
    // the window slides out.
    auto pass = [&](int n) {
      TSongInfo song;
      song.Title = "Rock & Roll " + std::to_string(n);
      song.Artist = "Artist";
      song.Album = "Album";
      song.AddImage("image/jpeg", covers[n % 3], "Cover (front)", "Front");
      window.SongChanged(1, song, true);
      window.StartProgress(2);
      window.ShowConnection("Home page");
      window.ShowSong(song, 1);
      window.SetProgress(1);
      window.WaitForPasses();
      scheduler.Advance(1100ms);  // slide steps and two icon frames
      RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      const TTrayPopupMenu menu(window.Menu());
      window.SlideOut();
      test::PumpMessages(0ms);
    };
    for (int n = 0; n < 10; ++n) pass(n);
    const TGuiObjects afterTen = CountGuiObjects();
    for (int n = 10; n < 1000; ++n) pass(n);
    const TGuiObjects afterThousand = CountGuiObjects();
    EXPECT_EQ(afterThousand.Gdi, afterTen.Gdi);
    EXPECT_EQ(afterThousand.User, afterTen.User);
    EXPECT_GT(afterTen.Gdi, 0u);
    EXPECT_GT(afterTen.User, 0u);
  }
  SetShell(nullptr);
  OverrideHostExecutablePath("");
}

}  // namespace
}  // namespace sonvira
