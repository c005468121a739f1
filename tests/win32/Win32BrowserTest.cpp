// The browser registered for HTTP, read from the classes root and started by the shell.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "dll/RegistryBrowser.h"
#include "support/TempFolder.h"
#include "ui/Browser.h"

namespace sonvira {
namespace {

using namespace std::chrono_literals;

// The classes root of this process stands in a key of the test's own, so the machine's
// registration is neither read nor changed.
class Win32Browser : public ::testing::Test {
 protected:
  // HKEY_CLASSES_ROOT is redirected, for this process only, to a key made under HKEY_CURRENT_USER.
  // Every read of the classes root in these tests, including RegisteredBrowserCommand's, then sees
  // only this key.
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\SonviraTest\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classes_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_), ERROR_SUCCESS);
  }
  void TearDown() override {
    // The override is undone first, so that later registry reads go back to the real classes root.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(classes_);
    // The keys are listed innermost first, because RegDeleteKeyA cannot delete a key that still
    // has subkeys.
    for (const char* key : {"Software\\SonviraTest\\Classes\\HTTP\\shell\\open\\command",
                            "Software\\SonviraTest\\Classes\\HTTP\\shell\\open",
                            "Software\\SonviraTest\\Classes\\HTTP\\shell", "Software\\SonviraTest\\Classes\\HTTP",
                            "Software\\SonviraTest\\Classes", "Software\\SonviraTest"})
      RegDeleteKeyA(HKEY_CURRENT_USER, key);
  }
  // Writes the unnamed default value of HTTP\shell\open\command. The size counts the terminating
  // zero, as registry string values expect. The type parameter lets a REG_EXPAND_SZ value be
  // tested.
  void Register(const std::string& command, DWORD type = REG_SZ) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(classes_, "HTTP\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(command.c_str()),
                             static_cast<DWORD>(command.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  HKEY classes_ = nullptr;
};

// With no key, the command is empty and opening fails. A REG_EXPAND_SZ value comes back with its
// environment variables expanded, and an empty value reads as no command.
TEST_F(Win32Browser, ReadsTheRegisteredCommand) {
  EXPECT_EQ(RegisteredBrowserCommand(), "");
  EXPECT_FALSE(OpenInBrowser("http://example.org/", RegistryBrowserLauncher()));
  Register("\"C:\\Program Files\\Browser\\browser.exe\" -- \"%1\"");
  EXPECT_EQ(RegisteredBrowserCommand(), "\"C:\\Program Files\\Browser\\browser.exe\" -- \"%1\"");
  SetEnvironmentVariableA("SONVIRA_BROWSER_FOLDER", "C:\\Browsers");
  Register("\"%SONVIRA_BROWSER_FOLDER%\\b.exe\" \"%1\"", REG_EXPAND_SZ);
  EXPECT_EQ(RegisteredBrowserCommand(), "\"C:\\Browsers\\b.exe\" \"%1\"");
  Register("");
  EXPECT_EQ(RegisteredBrowserCommand(), "");
}

TEST_F(Win32Browser, StartsTheQuotedProgramWithTheAddress) {
  // cmd.exe stands in for a browser: it writes its arguments into a file.
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  // The address takes the place of %1, so cmd.exe receives "/c echo started>file" and runs it.
  Register("\"" + std::string(system) + "\\cmd.exe\" /c \"%1\"");
  test::TTempFolder folder;
  const std::string opened = folder.File("opened.txt");
  EXPECT_TRUE(OpenInBrowser("/c echo started>\"" + opened + "\"", RegistryBrowserLauncher()));
  // The started process runs on its own, so the file is polled for up to 200 × 50 ms, which is 10
  // seconds.
  for (int i = 0; i < 200 && folder.Read("opened.txt").find("started") == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms);
  // Only the first seven characters are compared, because echo adds the line break after the text.
  EXPECT_EQ(folder.Read("opened.txt").substr(0, 7), "started");
}

}  // namespace
}  // namespace sonvira
