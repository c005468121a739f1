/*
 * Tests conversion between the pinned ANSI code page, UTF-8 and UTF-16. The fixture pins
 * Windows-1252 before each test and passes an empty name afterwards, so later tests see the
 * default page again. The tests cover bytes above 127, characters the page lacks, and alternative
 * names for one page.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace sonvira {
namespace {

class CodePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetAnsiCodePage("windows-1252")); }
  void TearDown() override { SetAnsiCodePage(""); }
};

TEST_F(CodePage, Windows1252BytesAbove127) {
  EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
  EXPECT_EQ(AnsiToUtf16("\xE9\x80"), std::u16string(u"\u00E9\u20AC"));
  EXPECT_EQ(Utf16ToAnsi(u"\u00E9\u20AC"), "\xE9\x80");
  EXPECT_EQ(Utf8ToUtf16("\xC3\xA9"), std::u16string(u"\u00E9"));
  EXPECT_EQ(Utf16ToUtf8(u"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(AnsiToUtf8(""), "");
}

TEST_F(CodePage, UnconvertibleCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Utf16ToAnsi(u"a\u03A9b"), "a?b");  // Greek Omega is not in Windows-1252
  EXPECT_EQ(Utf8ToAnsi("a\xCE\xA9" "b"), "a?b");
}

TEST_F(CodePage, NamesOfTheSameCodePageAndUnknownNames) {
  // Each spelling, including a different case and the bare number, must select the same page;
  // converting byte E9 shows which page is in effect.
  for (const char* name : {"cp1252", "1252", "Windows-1252"}) {
    ASSERT_TRUE(SetAnsiCodePage(name)) << name;
    EXPECT_EQ(AnsiToUtf8("\xE9"), "\xC3\xA9") << name;
  }
  EXPECT_FALSE(SetAnsiCodePage("no-such-code-page"));
  EXPECT_EQ(AnsiToUtf8("\xE9"), "\xC3\xA9");  // the pinned one stays
}

}  // namespace
}  // namespace sonvira
