// The encoders through which song texts enter the song history.
#include <gtest/gtest.h>

#include "output/TextEncoders.h"

namespace sonvira {
namespace {

TEST(TextEncoders, XmlEscape) {
  const std::pair<std::string, std::string> cases[] = {
      {"Rock & Roll", "Rock &amp; Roll"},
      {"<b>\"Hi\"</b>", "&lt;b&gt;&quot;Hi&quot;&lt;/b&gt;"},
      {"Don't Stop", "Don't Stop"},          // the apostrophe stays
      {"Fish &amp; Chips", "Fish &amp;amp; Chips"},  // escaped again
      {"caf\xE9", "caf\xE9"},                 // bytes above 127 stay
      {"", ""},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(XmlEscape(text), escaped) << text;
}

TEST(TextEncoders, UrlEncode) {
  const std::pair<std::string, std::string> cases[] = {
      {"D:\\My Music\\a b.mp3", "D%3A%5CMy%20Music%5Ca%20b.mp3"},
      {"D:\\a b.mp3", "D%3A%5Ca%20b.mp3"},
      {"[Live].Az09", "[Live].Az09"},
      {"http://x/?a=1&b=~_-", "http%3A%2F%2Fx%2F%3Fa%3D1%26b%3D%7E%5F%2D"},
      {std::string("\xE9\xFF\x01\x00", 4), "%E9%FF%01%00"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(UrlEncode(text), encoded) << text;
}

}  // namespace
}  // namespace sonvira
