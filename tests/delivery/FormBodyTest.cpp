// The form body of an HTTP connection: lines, extra fields and the second encoding pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "delivery/FormBody.h"

namespace sonvira {
namespace {

using TLines = std::vector<std::string>;

TEST(FormBody, SplitsLinesAtEveryLineBreak) {
  struct Case {
    std::string text;
    TLines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a=1", {"a=1"}},
      {"a=1\r\nb=2\r\n", {"a=1", "b=2"}},
      {"a=1\rb=2\nc=3", {"a=1", "b=2", "c=3"}},
      {"a=1\n\r\nb=2", {"a=1", "", "b=2"}},  // LF, then CR LF: one empty line between
      {"a=1\r\r", {"a=1", ""}},
      {"\r\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitFormLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(FormBody, ExtraFieldsSkipEmptyPieces) {
  struct Case {
    std::string extra;
    TLines pieces;
  };
  const Case cases[] = {
      {"", {}},
      {"&&&", {}},
      {"key=abc&mode=full", {"key=abc", "mode=full"}},
      {"a=1&&b=2&", {"a=1", "b=2"}},
      {"&a=1", {"a=1"}},
      {"plain", {"plain"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitExtraFields(c.extra), c.pieces) << c.extra;
}

TEST(FormBody, EncodesTheValueBytesOfTheSecondPass) {
  struct Case {
    std::string value;
    std::string encoded;
  };
  const Case cases[] = {
      {"", ""},
      {"a+b", "a+b"},
      {"%26", "%2526"},
      {"Rock+%26amp%3B+Roll", "Rock+%2526amp%253B+Roll"},
      {"a b#c*d<e>f[g]h", "a%20b%23c%2Ad%3Ce%3Ef%5Bg%5Dh"},
      {"!\"$&'()+,-./:;=?@\\^_`{|}~", "!\"$&'()+,-./:;=?@\\^_`{|}~"},
      {std::string("\x01\x1F\t\x7F", 4), "%01%1F%09\x7F"},
      {std::string("\x00", 1), "%00"},
      // 0x80 itself stays; everything above it is encoded.
      {"\x80\x81\xE9\xFF", "\x80%81%E9%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeFormValue(c.value), c.encoded) << testing::PrintToString(c.value);
}

TEST(FormBody, EncodesValuesByNameAndJoinsWithAmpersands) {
  struct Case {
    TLines lines;
    std::string body;
  };
  const Case cases[] = {
      {{}, ""},
      {{"Playing=1"}, "Playing=1"},
      // Names stay, only the part after the first "=" is encoded.
      {{"Song[0][Title]=a b=c", "key=abc"}, "Song[0][Title]=a%20b=c&key=abc"},
      {{"Song[0][Album]=", "x=%"}, "Song[0][Album]=&x=%25"},
      {{"no equals sign %", "=%"}, "no equals sign %&=%25"},
      // A repeated name: the first line's value is encoded once per line of that name, the
      // later lines go out as they were.
      {{"Img=a%", "Img=b%", "t=*", "Img=c%"}, "Img=a%252525&Img=b%&t=%2A&Img=c%"},
      {{"n=", "n=%"}, "n=&n=%"},
      {{"n=%", "N=%"}, "n=%25&N=%25"},  // names compare exactly
  };
  for (const Case& c : cases) EXPECT_EQ(FormBody(c.lines), c.body) << testing::PrintToString(c.lines);
}

}  // namespace
}  // namespace sonvira
