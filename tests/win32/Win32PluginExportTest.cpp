// The plug-in as the player sees it: a library with one export returning the record, that needs
// nothing beside the system's own libraries, and whose init, config and quit run on real windows.
#include <gtest/gtest.h>
#include <windows.h>
#include <winver.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

// The build puts the plug-in in src/ beside the tests/ folder of this program.
std::string PluginPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.erase(folder.find_last_of('\\'));
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + "src\\gen_Sonvira.dll";
}

// The loaded plug-in and its record, read by offsets as the player does: seven 32-bit fields.
class TLoadedPlugin {
 public:
  // If the load or the lookup fails, get_ and record_ stay null; the tests assert on Module() or
  // Record() before calling anything else.
  TLoadedPlugin() : module_(LoadLibraryA(PluginPath().c_str())) {
    if (!module_) return;
    using Export = void* (*)();
    get_ = reinterpret_cast<Export>(
        reinterpret_cast<void*>(GetProcAddress(module_, "winampGetGeneralPurposePlugin")));
    // The record from the first call is kept, so Get() can call the export again and the tests can
    // compare the two pointers.
    if (get_) record_ = static_cast<std::uint32_t*>(get_());
  }
  ~TLoadedPlugin() {
    if (module_) FreeLibrary(module_);
  }
  // The destructor frees the library, so a copy would free it a second time.
  TLoadedPlugin(const TLoadedPlugin&) = delete;
  TLoadedPlugin& operator=(const TLoadedPlugin&) = delete;

  HMODULE Module() const { return module_; }
  std::uint32_t* Record() const { return record_; }
  std::uint32_t* Get() const { return static_cast<std::uint32_t*>(get_()); }
  // The routine addresses are read from 32-bit fields and cast to function pointers, which holds
  // only in a 32-bit process.
  int Init() const { return reinterpret_cast<int (*)()>(record_[2])(); }
  void Config() const { reinterpret_cast<void (*)()>(record_[3])(); }
  void Quit() const { reinterpret_cast<void (*)()>(record_[4])(); }

 private:
  HMODULE module_;
  void* (*get_)() = nullptr;
  std::uint32_t* record_ = nullptr;
};

TEST(Win32PluginExport, ReturnsTheSameRecordEveryTime) {
  const TLoadedPlugin plugin;
  ASSERT_NE(plugin.Module(), nullptr) << PluginPath() << ": error " << GetLastError();
  std::uint32_t* record = plugin.Record();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(plugin.Get(), record);
  // The first field is expected to be 16 and the second is the address of the description string;
  // fields 5 and 6 are zero until the player fills them.
  EXPECT_EQ(record[0], 16u);
  EXPECT_STREQ(reinterpret_cast<const char*>(record[1]), "Sonvira plug-in v2.1.2");
  for (int routine = 2; routine <= 4; ++routine) EXPECT_NE(record[routine], 0u) << routine;
  EXPECT_EQ(record[5], 0u);
  EXPECT_EQ(record[6], 0u);

  // What the player writes stays in the one record.
  record[5] = 0x1234;
  // The module handle is narrowed to 32 bits by the assignment, as in a 32-bit process it fits.
  record[6] = reinterpret_cast<std::uintptr_t>(plugin.Module());
  auto* again = plugin.Get();
  EXPECT_EQ(again[5], 0x1234u);
  EXPECT_EQ(again[6], reinterpret_cast<std::uintptr_t>(plugin.Module()));
  // Both fields are put back to zero, as they were found.
  record[5] = record[6] = 0;
}

// The names of the libraries the loaded image imports from, upper case.
std::set<std::string> ImportedLibraries(HMODULE module) {
  // The DOS header's e_lfanew leads to the NT headers, and every address in the directories is
  // relative to the image base.
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::set<std::string> names;
  // The descriptors end at one whose Name is 0; when there is no import directory, the
  // VirtualAddress test stops the loop before any entry is read.
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       imports.VirtualAddress != 0 && entry->Name != 0; ++entry) {
    std::string name = reinterpret_cast<const char*>(base + entry->Name);
    // The names are upper-cased so that the set comparison ignores the case written in the image.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    names.insert(name);
  }
  // Libraries loaded by delay import do not appear in this list, so the image is required to have
  // none.
  EXPECT_EQ(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress, 0u);
  return names;
}

TEST(Win32PluginExport, ImportsOnlySystemLibraries) {
  const TLoadedPlugin plugin;
  ASSERT_NE(plugin.Module(), nullptr);
  const std::set<std::string> system = {"ADVAPI32.DLL", "BCRYPT.DLL", "COMCTL32.DLL", "CRYPT32.DLL",
                                        "GDI32.DLL",    "KERNEL32.DLL", "MSVCRT.DLL", "SHELL32.DLL",
                                        "USER32.DLL",   "WS2_32.DLL"};
  const std::set<std::string> imported = ImportedLibraries(plugin.Module());
  EXPECT_TRUE(imported.count("KERNEL32.DLL"));
  // Each imported name outside the set fails the test with that name in the message.
  for (const std::string& name : imported) EXPECT_TRUE(system.count(name)) << name << " is no system library";
}

TEST(Win32PluginExport, CarriesItsVersionAndIcons) {
  DWORD ignored = 0;
  const std::string path = PluginPath();
  // The size is 0 when the file has no version resource, which leaves the vector empty and stops
  // the test at the next assertion.
  std::vector<char> info(GetFileVersionInfoSizeA(path.c_str(), &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &size));
  EXPECT_EQ(fixed->dwFileVersionMS, (2u << 16) | 1u);
  EXPECT_EQ(fixed->dwFileVersionLS, 2u << 16);
  char* text = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904E4\\FileVersion", reinterpret_cast<void**>(&text),
                             &size));
  EXPECT_STREQ(text, "2.1.2");

  const TLoadedPlugin plugin;
  for (int icon = 101; icon <= 104; ++icon) {
    // Each icon is loaded at 16 by 16 from the plug-in's module and destroyed after the check.
    const HANDLE loaded = LoadImageA(plugin.Module(), MAKEINTRESOURCEA(icon), IMAGE_ICON, 16, 16, 0);
    EXPECT_NE(loaded, nullptr) << icon;
    if (loaded) DestroyIcon(static_cast<HICON>(loaded));
  }
}

WNDPROC ProcedureOf(WindowHandle window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(reinterpret_cast<HWND>(window), GWLP_WNDPROC));
}

// The windows of the plug-in's own module: top-level and message-only.
std::vector<HWND> WindowsOf(HMODULE module) {
  std::vector<HWND> found;
  // Top-level windows are searched before message-only ones, so in the found list the song window
  // comes before the event loop's window.
  for (HWND parent : {HWND(nullptr), HWND_MESSAGE})
    for (HWND window = FindWindowExA(parent, nullptr, nullptr, nullptr); window;
         window = FindWindowExA(parent, window, nullptr, nullptr))
      if (reinterpret_cast<HMODULE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) == module) found.push_back(window);
  return found;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  // A class name longer than 63 characters would be truncated.
  GetClassNameA(window, name, sizeof name);
  return name;
}

// What the configuration dialog looked like when it showed; it is then cancelled.
struct TShownDialog {
  HWND Owner = nullptr;
  RECT Client{};
  bool OwnerEnabled = true;
};
// The state is global because the timer callback receives no pointer to the test.
TShownDialog shownDialog;

// This runs every 50 ms while Config() runs its modal loop; once Owner is recorded, later ticks
// return at once, and the posted IDCANCEL ends the dialog so that Config() returns.
void CALLBACK CancelConfigDialog(HWND, UINT, UINT_PTR, DWORD) {
  const HWND dialog = FindWindowA(nullptr, "Sonvira - Config");
  if (!dialog || !IsWindowVisible(dialog) || shownDialog.Owner) return;
  shownDialog.Owner = GetWindow(dialog, GW_OWNER);
  shownDialog.OwnerEnabled = IsWindowEnabled(shownDialog.Owner) != FALSE;
  GetClientRect(dialog, &shownDialog.Client);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST(Win32PluginExport, InitConfigAndQuitOnThePlayersWindows) {
  // A bare player: its windows answer every question with 0.
  const WindowHandle main = CreateHandlerWindow("Winamp v1.x", [](WindowHandle, unsigned, WParam, LParam) {
    return LResult{0};
  });
  const WindowHandle playlist = CreateHandlerWindow("Winamp PE", [](WindowHandle, unsigned, WParam, LParam) {
    return LResult{0};
  });
  // The procedures are read before Init, so the test can see Init subclass both windows and Quit
  // give back the same ones.
  const WNDPROC mainProcedure = ProcedureOf(main), playlistProcedure = ProcedureOf(playlist);
  // Not "winamp.exe": the options file is looked for in the current folder.
  test::TTempFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  // The plug-in is loaded only after the current folder has changed, and the old folder is
  // restored once the plug-in is freed.
  std::filesystem::current_path(folder.Path());
  {
    const TLoadedPlugin plugin;
    ASSERT_NE(plugin.Record(), nullptr);
    // The main window's handle is narrowed to the 32-bit field, as the player would fill it.
    plugin.Record()[5] = static_cast<std::uint32_t>(main);
    plugin.Record()[6] = reinterpret_cast<std::uintptr_t>(plugin.Module());
    EXPECT_EQ(plugin.Init(), 0);

    // The song window and the event loop's message-only window.
    const std::vector<HWND> windows = WindowsOf(plugin.Module());
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(ClassOf(windows[0]), "SonviraSongWindow");
    EXPECT_EQ(ClassOf(windows[1]), "SonviraEventLoop");
    const HWND songWindow = windows[0];
    char caption[64] = {};
    GetWindowTextA(songWindow, caption, sizeof caption);
    EXPECT_STREQ(caption, "Sonvira plug-in");
    EXPECT_FALSE(IsWindowVisible(songWindow));
    EXPECT_NE(ProcedureOf(main), mainProcedure);
    EXPECT_NE(ProcedureOf(playlist), playlistProcedure);
    // A command sent through the plug-in's hook still comes back with the bare player's 0.
    EXPECT_EQ(SendWindowMessage(main, WM_COMMAND_MESSAGE, 40045, 0), 0);

    // The configuration dialog, modal over the player's window, until it is cancelled.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CancelConfigDialog);
    plugin.Config();
    KillTimer(nullptr, timer);
    EXPECT_EQ(shownDialog.Owner, reinterpret_cast<HWND>(main));
    // The owner is disabled while the dialog is up and enabled again after it closes.
    EXPECT_FALSE(shownDialog.OwnerEnabled);
    EXPECT_EQ(shownDialog.Client.right, 500);
    EXPECT_EQ(shownDialog.Client.bottom, 263);
    EXPECT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(main)));
    // The dialog leaves neither new windows nor fewer windows behind.
    EXPECT_EQ(WindowsOf(plugin.Module()), windows);
    plugin.Quit();
    EXPECT_EQ(ProcedureOf(main), mainProcedure);
    EXPECT_EQ(ProcedureOf(playlist), playlistProcedure);
    // Quit destroys every window of the module and gives back both procedures.
    EXPECT_TRUE(WindowsOf(plugin.Module()).empty());
    // The fields are cleared before the destructor frees the library.
    plugin.Record()[5] = plugin.Record()[6] = 0;
  }
  std::filesystem::current_path(before);
  // The player's windows are destroyed only after Quit has given their own procedures back.
  DestroyHandlerWindow(playlist);
  DestroyHandlerWindow(main);
}

}  // namespace
}  // namespace sonvira
