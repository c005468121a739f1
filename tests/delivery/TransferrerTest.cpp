// What the transferrers do before any network: settings they cannot go without, an empty
// address, and Local Save, which needs no network at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "delivery/FtpTransferrer.h"
#include "delivery/HttpTransferrer.h"
#include "delivery/LocalTransferrer.h"
#include "delivery/RequiredSetting.h"
#include "io/ReplaceFile.h"
#include "support/TempFolder.h"
#include "support/TransferSettings.h"

namespace sonvira {
namespace {

using namespace std::string_literals;
using test::ConnectionSettings;
using TSettings = std::vector<std::pair<std::string, std::string>>;

// The 5000-byte old file must be replaced in full even though the new page is shorter. The page
// holds CR, LF and an embedded NUL, which the s suffix keeps inside the std::string, so the file
// must come back byte for byte with no line-end translation.
TEST(LocalTransferrer, WritesExactlyTheBytesOverTheOldFile) {
  test::TTempFolder folder;
  folder.Write("now.html", std::string(5000, 'x'));
  const std::string page = "<p>Caf\xE9</p>\r\n\0end"s;
  const auto settings = ConnectionSettings({{"path", folder.Path().string()}, {"filename", "now.html"}});
  test::TLogRecorder log;
  TLocalTransferrer local;
  local.SetSettings(settings.get());

  local.TransferContent(page);
  EXPECT_EQ(folder.Read("now.html"), page);
  // An empty page still replaces the file: it ends up empty rather than left as it was.
  local.TransferContent("");
  EXPECT_EQ(folder.Read("now.html"), "");

  // Exactly one entry, the target itself, so the replace leaves no temporary or side file next to
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "a temporary file is left";
  EXPECT_EQ(log.All(), "");
}

// Permissions cannot be relied on (the tests also run as root), so an unwritable target is a
// missing folder or a name that is a folder.
TEST(LocalTransferrer, ATargetThatCannotBeWrittenThrowsAndLeavesNothing) {
  test::TTempFolder folder;
  std::filesystem::create_directory(folder.Path() / "taken");
  struct Case {
    std::string path, filename;
  };
  // The first case names a folder that does not exist; the second names a target that is itself a
  // directory.
  const Case cases[] = {
      {(folder.Path() / "missing").string(), "now.html"},
      {folder.Path().string(), "taken"},
  };
  for (const Case& c : cases) {
    const auto settings = ConnectionSettings({{"path", c.path}, {"filename", c.filename}});
    TLocalTransferrer local;
    local.SetSettings(settings.get());
    EXPECT_THROW(local.TransferContent("page"), TReplaceFileError) << c.path << " " << c.filename;
  }
  // A failed replace must not remove or alter the directory that stands at the target name.
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken"));
  // Only "taken" remains, so neither failure left a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(Transferrers, AMissingDeliverySettingLeavesTheTransfer) {
  // A complete FTP setting list; each case below removes or changes one entry so that exactly one
  // required setting is wrong.
  const TSettings ftp = {{"host", "127.0.0.1"}, {"port", "21"},  {"passive", "true"}, {"username", "u"},
                         {"password", "p"},     {"folder", "up"}, {"filename", "now.html"}};
  // The list is taken by value, so the shared ftp list stays complete for the next case.
  const auto without = [](TSettings settings, const std::string& name) {
    std::erase_if(settings, [&](const auto& setting) { return setting.first == name; });
    return settings;
  };
  const auto with = [](TSettings settings, const std::string& name, const std::string& text) {
    for (auto& setting : settings)
      if (setting.first == name) setting.second = text;
    return settings;
  };
  struct Case {
    std::function<std::unique_ptr<TTransferrer>()> make;
    TSettings settings;
    std::string missing;
  };
  const auto http = [] { return std::make_unique<THttpTransferrer>(); };
  const auto ftpMaker = [] { return std::make_unique<TFtpTransferrer>(); };
  const auto local = [] { return std::make_unique<TLocalTransferrer>(); };
  // An empty value counts as missing, just as an absent element does. "21a" shows that a port must
  // be wholly numeric, not just start with digits.
  const Case cases[] = {
      {http, {{"extra", "a=1"}}, "url"},
      {http, {{"url", ""}}, "url"},
      {ftpMaker, without(ftp, "host"), "host"},
      {ftpMaker, with(ftp, "port", ""), "port"},
      {ftpMaker, with(ftp, "port", "21a"), "port"},
      {ftpMaker, without(ftp, "username"), "username"},
      {ftpMaker, with(ftp, "filename", ""), "filename"},
      {ftpMaker, without(ftp, "passive"), "passive"},
      {local, {{"filename", "now.html"}}, "path"},
      {local, {{"path", "C:\\"}, {"filename", ""}}, "filename"},
  };
  for (const Case& c : cases) {
    const auto settings = ConnectionSettings(c.settings);
    auto transferrer = c.make();
    transferrer->SetSettings(settings.get());
    try {
      // Any normal return counts as a failure, whatever its result: the settings check must throw
      // before anything is sent.
      transferrer->TransferContent("Playing=1");
      ADD_FAILURE() << "no error for " << c.missing;
    } catch (const TDeliverySettingError& error) {
      // The name must appear inside double quotes, e.g. "port" as \"port\", so a message that only
      // mentions the word elsewhere does not pass.
      EXPECT_NE(std::string(error.what()).find("\"" + c.missing + "\""), std::string::npos) << error.what();
    }
  }
}

TEST(HttpTransferrer, AnEmptyAddressSendsNothing) {
  // An element whose first child has an empty value reads as the empty text.
  auto settings = ConnectionSettings({{"url", ""}});
  // The plain empty url in the table above throws. Here the element gets a second, empty text
  // node, and reading it as an empty address has to take the first child only.
  xmlAddChild(FirstChildElement(xmlDocGetRootElement(settings.get()), "url"), xmlNewText(BAD_CAST ""));
  test::TLogRecorder log;
  THttpTransferrer http;
  http.SetSettings(settings.get());
  // An empty address is not a settings error: the transfer reports NothingSent, does not throw,
  // and writes no log line.
  EXPECT_EQ(http.TransferContent("Playing=1\r\n").State, TDeliveryResult::TState::NothingSent);
  EXPECT_EQ(log.All(), "");
}

}  // namespace
}  // namespace sonvira
