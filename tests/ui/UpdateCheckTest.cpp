// "Check for updates": what the fetched version file leads to, and where the fetch goes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Shell.h"
#include "ui/Browser.h"
#include "ui/UpdateCheck.h"

namespace sonvira {
namespace {

using TLines = std::vector<std::string>;

// Records "caption|text" and answers `answer`.
class TAnsweringShell : public TShell {
 public:
  int MessageBox(const std::string& caption, const std::string& text, unsigned) override {
    boxes.push_back(caption + "|" + text);
    return answer;
  }
  // The "shell " prefix separates addresses opened through the shell from starts through the
  // launcher, which record "program address".
  bool OpenAddress(const std::string& address) override {
    opened.push_back("shell " + address);
    return true;
  }
  TLines boxes, opened;
  int answer = id::No;
};

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    SetShell(&shell_);
    // The registered command has an unquoted program followed by a blank, so the launcher is
    // started with "C:\Browser\browse.exe".
    launcher_.RegisteredCommand = [] { return std::string("C:\\Browser\\browse.exe -nohome"); };
    launcher_.Start = [this](const std::string& program, const std::string& address) {
      shell_.opened.push_back(program + " " + address);
    };
    SetBrowserLauncher(&launcher_);
  }
  void TearDown() override {
    SetBrowserLauncher(nullptr);
    SetShell(nullptr);
  }

  TAnsweringShell shell_;
  TBrowserLauncher launcher_;
};

TEST_F(UpdateCheck, TheVersionFileDecides) {
  struct TCase {
    const char* body;  // null: the fetch fails
    int answer;
    TLines boxes;
    TLines opened;
  };
  const std::string newer = "Confirm|Newer version is available.\r\nCurrent version: 2.1.2\r\nAvailable version: ";
  const std::string question = "\r\nDo you want to upgrade your plug-in version?";
  // Only a body equal to the current version counts as up to date, so a trailing newline or an
  // empty body gives the "newer" box with the body inserted verbatim. Answering Yes to that box
  // opens the download page through the launcher. A failed fetch shows the exception's text.
  const TCase cases[] = {
      {"2.1.2", id::Yes, {"Sonvira plug-in|You have the most updated version."}, {}},
      {"2.1.2\n", id::No, {newer + "2.1.2\n" + question}, {}},
      {"2.2.0", id::Yes, {newer + "2.2.0" + question}, {"C:\\Browser\\browse.exe http://sonvira.example.org/sonvira/"}},
      {"", id::No, {newer + question}, {}},
      {nullptr, id::Yes, {"Sonvira plug-in|Could not resolve host: sonvira.example.org"}, {}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.body ? test.body : "(failed)");
    shell_.boxes.clear(), shell_.opened.clear();
    shell_.answer = test.answer;
    CheckForUpdates(
        [&](const std::string& address, const TProxySettings&) -> std::string {
          EXPECT_EQ(address, "http://sonvira.example.org/sonvira/version.txt");
          if (!test.body) throw std::runtime_error("Could not resolve host: sonvira.example.org");
          return test.body;
        },
        {}, "2.1.2");
    EXPECT_EQ(shell_.boxes, test.boxes);
    EXPECT_EQ(shell_.opened, test.opened);
  }
}

TEST_F(UpdateCheck, FetchesThroughTheOptionsProxy) {
  TProxySettings seen;
  CheckForUpdates(
      [&](const std::string&, const TProxySettings& proxy) {
        seen = proxy;
        return std::string("2.1.2");
      },
      {"proxy.lan", 3128, "me", "secret"}, "2.1.2");
  EXPECT_EQ(seen.Address + ":" + std::to_string(seen.Port) + " " + seen.Username + "/" + seen.Password,
            "proxy.lan:3128 me/secret");
}

TEST_F(UpdateCheck, AFailedDownloadIsAnError) {
  // Nothing listens on port 1 of this machine.
  EXPECT_THROW(FetchText("http://127.0.0.1:1/sonvira/version.txt", {}), std::exception);
}

}  // namespace
}  // namespace sonvira
