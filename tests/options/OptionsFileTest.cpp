// The options file: where it is, the default file, and how its global options are read.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/xml/Xml.h"
#include "options/OptionText.h"
#include "options/OptionsFile.h"
#include "platform/CodePage.h"
#include "support/OptionsFixture.h"

namespace sonvira {
namespace {

using test::TOptionsFixture;

// The options file goes under Plugins\Sonvira\config next to the host only when the host's file
// name is exactly winamp.exe; otherwise it is the bare name. The DTD path is always built from the
// host's folder.
TEST(OptionsFileNames, OnlyTheWinampExecutableGivesTheFolder) {
  struct Case {
    const char* executable;
    const char* options;
    const char* dtd;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Winamp\\winamp.exe", "C:\\Program Files\\Winamp\\Plugins\\Sonvira\\config\\sonvira.xml",
       "C:\\Program Files\\Winamp\\Plugins\\Sonvira\\dtd\\sonvira.dtd"},
      // The comparison is exact: another letter case or another program gives the bare name.
      {"C:\\Program Files\\Winamp\\Winamp.exe", "sonvira.xml",
       "C:\\Program Files\\Winamp\\Plugins\\Sonvira\\dtd\\sonvira.dtd"},
      {"D:\\Tools\\player.exe", "sonvira.xml", "D:\\Tools\\Plugins\\Sonvira\\dtd\\sonvira.dtd"},
  };
  for (const Case& c : cases) {
    // Replaces the host path that both name functions use. It is reset to empty after the loop so
    // later tests do not see the last case's host.
    OverrideHostExecutablePath(c.executable);
    EXPECT_EQ(OptionsFileName(), c.options) << c.executable;
    EXPECT_EQ(DtdFileName(), c.dtd) << c.executable;
  }
  OverrideHostExecutablePath("");
}

TEST(OptionsText, BooleansAndWholeNumbers) {
  struct Case {
    const char* text;
    std::optional<bool> boolean;
    std::optional<std::int32_t> integer;
  };
  // Booleans accept true or false in any letter case, or any digit string, where all zeros is
  // false; even numbers beyond 32 bits count as true. Integers accept an optional sign and digits
  // within the 32-bit range, with no spaces or trailing characters.
  const Case cases[] = {
      {"true", true, std::nullopt},
      {"TRUE", true, std::nullopt},
      {"False", false, std::nullopt},
      {"1", true, 1},
      {"0", false, 0},
      {"00", false, 0},
      {"-3", true, -3},
      {"+7", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", true, std::nullopt},
      {"99999999999999999999", true, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"yes", std::nullopt, std::nullopt},
      {" 5", std::nullopt, std::nullopt},
      {"5s", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BooleanFromText(c.text), c.boolean) << '"' << c.text << '"';
    EXPECT_EQ(IntegerFromText(c.text), c.integer) << '"' << c.text << '"';
  }
}

class OptionsFile : public TOptionsFixture {};

TEST_F(OptionsFile, DefaultFileHasTheDocumentedStructure) {
  // Old contents are replaced completely, and no .tmp file is left beside the options file.
  WriteOptions("old contents");
  CreateDefaultOptions();
  const std::string text = ReadOptions();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_FALSE(std::filesystem::exists(OptionsPath().string() + ".tmp"));

  TXmlDocument document = ParseXml(text, "sonvira.xml");
  // intSubset holds the DOCTYPE, whose name and identifiers are checked here.
  const xmlDtd* type = document->intSubset;
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(type->name), "Sonvira");
  EXPECT_STREQ(reinterpret_cast<const char*>(type->ExternalID), "-//Sonvira//DTD Config 2.0//EN");
  EXPECT_TRUE(std::string(reinterpret_cast<const char*>(type->SystemID)).ends_with("/sonvira/dtd/config.dtd"));

  // Every element with its text, "/" for nesting, in document order.
  std::vector<std::string> elements;
  // The lambda receives itself as self in order to recurse, because a lambda cannot name itself.
  auto walk = [&elements](auto& self, const xmlNode* parent, const std::string& path) -> void {
    for (const xmlNode* child = FirstChildElement(parent); child; child = NextSiblingElement(child)) {
      const std::string name = path + reinterpret_cast<const char*>(child->name);
      // A leaf is an element without child elements. Its text is recorded after "=", while inner
      // elements are recorded by path alone.
      const bool leaf = FirstChildElement(child) == nullptr;
      // Empty options are written with no content at all.
      if (leaf && TextContent(child).empty()) {
        // A null children pointer means not even an empty text node was written.
        EXPECT_EQ(child->children, nullptr) << name;
      }
      elements.push_back(leaf ? name + "=" + TextContent(child) : name);
      self(self, child, name + "/");
    }
  };
  const xmlNode* root = xmlDocGetRootElement(document.get());
  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "Sonvira");
  walk(walk, root, "");
  const std::vector<std::string> expected = {
      "Connections=",      "Options",          "Options/errors=true",    "Options/icon=true",
      "Options/dialog=true", "Options/enabled=true", "Options/updatetime=5", "Options/image=small",
      "Options/amazon_id=", "Options/proxy",    "Options/proxy/address=", "Options/proxy/username=",
      "Options/proxy/password=", "Options/proxy/port="};
  EXPECT_EQ(elements, expected);

  // The expected result is default-constructed options with only these four fields changed.
  TWatcherOptions options;
  LoadOptions(options);
  TWatcherOptions defaults;
  defaults.SVShowDialog = defaults.SVEnabled = true;
  defaults.UpdateTime = 5;
  defaults.image_size = "small";
  EXPECT_EQ(options, defaults);
}

TEST_F(OptionsFile, DefaultFileInAMissingFolder) {
  // The fixture's options folder does not exist yet, so CreateDefaultOptions must create it.
  ASSERT_FALSE(std::filesystem::exists(OptionsPath().parent_path()));
  CreateDefaultOptions();
  EXPECT_TRUE(std::filesystem::exists(OptionsPath()));
}

// An options file whose "Options" holds `options` (nothing at all for the missing file).
std::string OptionsDocument(const std::string& options) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Sonvira><Connections/><Options>" + options +
         "</Options></Sonvira>";
}

TEST_F(OptionsFile, LoadReadsWhatTheFileStatesAndKeepsTheRest) {
  // With this ANSI code page, the two UTF-8 bytes in amazon_id come back as the single byte that
  // the "all read" case expects.
  ASSERT_TRUE(SetAnsiCodePage("windows-1252"));
  // Starting values that differ from what the files state show which fields a load changes and
  // which it keeps.
  TWatcherOptions before;
  before.SVShowIcon = false;
  before.SVShowDialog = true;
  before.SVEnabled = true;
  before.UpdateTime = 7;
  before.image_size = "large";
  before.amazon_id = "KEY";
  before.SVProxyAddress = "proxy.local";
  before.SVProxyUsername = "user";
  before.SVProxyPassword = "secret";
  before.SVProxyPort = 8080;

  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file
    void (*change)(TWatcherOptions&);
    const char* logged;  // part of the one ERROR line, or "" for none
    bool startDisabled = false;
  };
  // A missing file, a file without Options and a malformed file all turn enabled off and icon on;
  // only the malformed one logs an ERROR, naming the file and the place. The enabled cases start
  // disabled so that reading true shows. An unreadable value logs one ERROR naming the option, its
  // text and the value kept.
  const Case cases[] = {
      {"missing file", std::nullopt, [](TWatcherOptions& o) { o.SVShowIcon = true, o.SVEnabled = false; }, ""},
      {"no Options", "<Sonvira><Connections/></Sonvira>",
       [](TWatcherOptions& o) { o.SVShowIcon = true, o.SVEnabled = false; }, ""},
      {"not well-formed", "<Sonvira>\n<Options></Sonvira>",
       [](TWatcherOptions& o) { o.SVShowIcon = true, o.SVEnabled = false; }, "sonvira.xml: "},
      {"not well-formed, the place", "<Sonvira>\n<Options></Sonvira>",
       [](TWatcherOptions& o) { o.SVShowIcon = true, o.SVEnabled = false; }, "(line 2, column"},
      {"empty Options", OptionsDocument(""), [](TWatcherOptions&) {}, ""},
      {"enabled TRUE", OptionsDocument("<enabled>TRUE</enabled>"), [](TWatcherOptions& o) { o.SVEnabled = true; },
       "", true},
      {"enabled 1", OptionsDocument("<enabled>1</enabled>"), [](TWatcherOptions& o) { o.SVEnabled = true; }, "",
       true},
      {"enabled 0", OptionsDocument("<enabled>0</enabled><dialog>false</dialog>"),
       [](TWatcherOptions& o) { o.SVEnabled = o.SVShowDialog = false; }, ""},
      {"all read", OptionsDocument("<errors>false</errors><icon>true</icon><dialog>False</dialog>"
                                   "<enabled>false</enabled><updatetime>12</updatetime><image>Medium</image>"
                                   "<amazon_id>K\xC3\xA9Y</amazon_id><proxy><address>a</address>"
                                   "<username>u</username><password>p &amp; q</password><port>3128</port></proxy>"),
       [](TWatcherOptions& o) {
         // Assigning this designated aggregate resets every field not named. Image keeps its
         // letter case, and the entity in password is resolved.
         o = {.SVShowIcon = true, .SVShowDialog = false, .SVEnabled = false, .UpdateTime = 12,
              .image_size = "Medium", .amazon_id = "K\xE9Y", .SVProxyAddress = "a", .SVProxyUsername = "u",
              .SVProxyPassword = "p & q", .SVProxyPort = 3128};
       },
       ""},
      {"empty port", OptionsDocument("<proxy><port/></proxy>"), [](TWatcherOptions& o) { o.SVProxyPort = 0; }, ""},
      {"empty texts", OptionsDocument("<amazon_id/><image/><proxy><address/></proxy>"),
       [](TWatcherOptions& o) { o.amazon_id = o.image_size = o.SVProxyAddress = ""; }, ""},
      {"bad updatetime", OptionsDocument("<updatetime>5s</updatetime>"), [](TWatcherOptions&) {},
       "Options file: \"updatetime\" holds \"5s\", which is not a whole number; keeping 7"},
      {"empty updatetime", OptionsDocument("<updatetime/>"), [](TWatcherOptions&) {},
       "Options file: \"updatetime\" holds \"\", which is not a whole number; keeping 7"},
      {"bad port", OptionsDocument("<proxy><port>http</port></proxy>"), [](TWatcherOptions&) {},
       "Options file: \"port\" holds \"http\", which is not a whole number; keeping 8080"},
      {"bad boolean", OptionsDocument("<enabled>yes</enabled>"), [](TWatcherOptions&) {},
       "Options file: \"enabled\" holds \"yes\", which is not a boolean value; keeping true"},
  };
  for (const Case& c : cases) {
    // Each case starts without a file, so an earlier case's file cannot leak in.
    std::filesystem::remove(OptionsPath());
    if (c.file) WriteOptions(*c.file);
    // Clearing the log makes only this load's ERROR lines count.
    log_.Clear();
    TWatcherOptions start = before;
    if (c.startDisabled) start.SVEnabled = false;
    TWatcherOptions options = start;
    LoadOptions(options);
    TWatcherOptions expected = start;
    c.change(expected);
    EXPECT_EQ(options, expected) << c.name;
    const std::vector<std::string> errors = log_.Starting("ERROR ");
    // Dereferencing tests whether logged is non-empty.
    if (*c.logged) {
      ASSERT_EQ(errors.size(), 1u) << c.name;
      EXPECT_NE(errors[0].find(c.logged), std::string::npos) << c.name << ": " << errors[0];
    } else {
      // errors.front() is evaluated only when the expectation fails, which means errors is
      // non-empty at that point.
      EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front();
    }
  }
  // Resets the code page for later tests.
  SetAnsiCodePage("");
}

// Unlike the other options, a "retry" left out of the file switches retrying off: files
// written before it existed must keep behaving as they did.
TEST_F(OptionsFile, RetryIsReadAndItsAbsenceSwitchesItOff) {
  // One object is reused across files, so the 0 after 30 shows that a missing or unreadable retry
  // resets the value instead of keeping the previous one.
  TWatcherOptions options;
  for (const auto& [file, expected] : std::vector<std::pair<std::string, std::int32_t>>{
           {OptionsDocument("<retry>30</retry>"), 30},
           {OptionsDocument(""), 0},
           {OptionsDocument("<retry>45</retry>"), 45},
           {OptionsDocument("<retry>soon</retry>"), 0},
       }) {
    WriteOptions(file);
    LoadOptions(options);
    EXPECT_EQ(options.RetrySeconds, expected) << file;
  }
}

}  // namespace
}  // namespace sonvira
