// Windows-1252 pinned through the system's converters.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace sonvira {
namespace {

class Win32CodePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetAnsiCodePage("1252")); }
  void TearDown() override { SetAnsiCodePage(""); }
};

TEST_F(Win32CodePage, NamesOfTheCodePage) {
  for (const char* name : {"windows-1252", "Windows-1252", "cp1252", "CP1252", "1252"}) {
    SetAnsiCodePage("");
    EXPECT_TRUE(SetAnsiCodePage(name)) << name;
    EXPECT_EQ(AnsiCodePageName(), "windows-1252") << name;
  }
  // Unknown names leave the pinned one in place.
  for (const char* name : {"windows-", "cp", "99999", "1252x", "klingon", "-1252"}) {
    EXPECT_FALSE(SetAnsiCodePage(name)) << name;
    EXPECT_EQ(AnsiCodePageName(), "windows-1252") << name;
  }
  EXPECT_TRUE(SetAnsiCodePage("utf-8"));
  EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

TEST_F(Win32CodePage, BytesAbove127ConvertBothWays) {
  // é, €, Ÿ and the non-breaking space: 0x80-0x9F are where 1252 differs from Latin-1.
  const std::string ansi = "caf\xE9 \x80\x9F\xA0";
  const std::string utf8 = "caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8\xC2\xA0";
  const std::u16string utf16 = u"caf\u00e9 \u20ac\u0178\u00a0";
  EXPECT_EQ(AnsiToUtf8(ansi), utf8);
  EXPECT_EQ(Utf8ToAnsi(utf8), ansi);
  EXPECT_EQ(AnsiToUtf16(ansi), utf16);
  EXPECT_EQ(Utf16ToAnsi(utf16), ansi);
  EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
  // Embedded zero bytes are text like any other.
  EXPECT_EQ(AnsiToUtf8(std::string("a\0\xE9", 3)), std::string("a\0\xC3\xA9", 4));
}

TEST_F(Win32CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // Chinese, and "Ā" and "ő", which a best-fit mapping would turn into look-alike letters.
  EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8\xAD" "b"), "a?b");
  EXPECT_EQ(Utf16ToAnsi(u"\u0100\u0151\u00e9"), "??\xE9");
  // A character beyond the 16-bit plane is one unknown character, not two.
  EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x8E\xB5"), "?");
}

}  // namespace
}  // namespace sonvira
