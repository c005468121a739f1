// The registered browser command: which program it names, and what is started.
#include <gtest/gtest.h>

#include "platform/Shell.h"
#include "ui/Browser.h"

namespace sonvira {
namespace {

TEST(Browser, TheProgramIsTheQuotedPathOrBeforeTheFirstQuoteThenBeforeTheFirstBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\PROGRA~1\\Internet Explorer\\iexplore.exe -nohome", "C:\\PROGRA~1\\Internet"},
      {"C:\\Browser\\browse.exe -url \"%1\"", "C:\\Browser\\browse.exe"},
      {"C:\\Browser\\browse.exe\"-url\" x", "C:\\Browser\\browse.exe"},
      {"\"C:\\Program Files\\Browser\\browse.exe\" -url \"%1\"", "C:\\Program Files\\Browser\\browse.exe"},
      {"\"C:\\unclosed quote.exe", "C:\\unclosed quote.exe"},
      {" browse.exe", ""},
      {"browse.exe", "browse.exe"},
      {"", ""},
  };
  // The streamed command names the failing case in the message, since every case shares this one
  // expectation.
  for (const auto& [command, program] : cases) EXPECT_EQ(BrowserExecutable(command), program) << command;
}

TEST(Browser, StartsTheProgramWithTheAddress) {
  struct TCase {
    std::string registered;
    bool result;
    std::string started;
  };
  // Each case gives the registered command, the expected return value and the "program|parameters"
  // text the Start callback records. An empty text means nothing was started. The quoted empty
  // program still returns true: a command was found, but no start follows.
  const TCase cases[] = {
      {"", false, ""},                                           // nothing registered
      {"\"C:\\Program Files\\browse.exe\" \"%1\"", true, "C:\\Program Files\\browse.exe|http://example.org/"},
      {"\"\" %1", true, ""},  // found, but names no program
      {"C:\\browse.exe %1", true, "C:\\browse.exe|http://example.org/"},
  };
  for (const TCase& test : cases) {
    std::string started;
    // The two lambdas capture `test` and `started` by reference, so this launcher is only usable
    // inside the iteration that built it.
    const TBrowserLauncher launcher{[&] { return test.registered; },
                                    [&](const std::string& program, const std::string& parameters) {
                                      started = program + "|" + parameters;
                                    }};
    EXPECT_EQ(OpenInBrowser("http://example.org/", launcher), test.result) << test.registered;
    EXPECT_EQ(started, test.started) << test.registered;
  }
}

TEST(Browser, WithoutALauncherTheShellOpensTheAddress) {
  class TShellRecorder : public TShell {
   public:
    int MessageBox(const std::string&, const std::string&, unsigned) override { return id::Ok; }
    bool OpenAddress(const std::string& address) override {
      opened = address;
      return true;
    }
    std::string opened;
  } shell;
  // The recorder is a local object, so the global shell is cleared again before the scope ends;
  // the final check reads the recorder directly, not through the global.
  SetShell(&shell);
  EXPECT_TRUE(OpenInBrowser("http://example.org/"));
  SetShell(nullptr);
  EXPECT_EQ(shell.opened, "http://example.org/");
}

}  // namespace
}  // namespace sonvira
