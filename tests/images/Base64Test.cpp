/*
 * Tests Base64Encode with standard "=" padding and output on one unbroken line. For example, 60
 * bytes are exactly 20 groups of three, giving 80 characters with no "=". The 10240 bytes of the
 * last check give (10240 + 2) / 3 * 4 = 13656 characters.
 */
#include <gtest/gtest.h>

#include "images/Base64.h"

namespace sonvira {
namespace {

TEST(Base64, EncodesWithPaddingAndNoLineBreaks) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {std::string("\0\xFF\xFE", 3), "AP/+"},
      {"\xFB\xEF", "++8="},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.text;

  const std::string picture(60, '\xAB');
  const std::string text = Base64Encode(picture);
  EXPECT_EQ(text.size(), 80u);
  EXPECT_EQ(text.find_first_of("\r\n="), std::string::npos);

  std::string everyByte;
  for (int i = 0; i < 256 * 40; ++i) everyByte += static_cast<char>(i);
  const std::string long_text = Base64Encode(everyByte);
  EXPECT_EQ(long_text.size(), (everyByte.size() + 2) / 3 * 4);
  EXPECT_EQ(long_text.find_first_of("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace sonvira
