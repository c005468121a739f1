// The installed default template, rendered from a history with covers and loaded by a real
// browser (headless Chromium): the songs newest first, every picture decoded, a screenshot kept
// in the build tree's artifacts folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "images/Base64.h"
#include "lib/xml/Xml.h"
#include "output/HtmlTemplate.h"
#include "support/Jpeg.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

// Builds one history song. The artist holds an escaped &amp; inside XML, so the history text
// carries &amp; and the browser shows a plain &, which the DOM dump writes back as &amp;. The
// Image element with base64 data, and ImageCount 1, are added only when image bytes are given.
std::string Song(const std::string& title, const std::string& image) {
  std::string song = "<Song Filename=\"C%3A%5C" + title + ".mp3\"><Album>Album</Album><Title>" + title +
                     "</Title><Artist>Someone &amp;amp; Band</Artist><Track>1</Track><Year>2006</Year>"
                     "<Genre>Rock</Genre><Comment/><ImageUrl/><Bitrate>192</Bitrate><SongLength>00:03:45</SongLength>"
                     "<PlaylistIndex>1</PlaylistIndex><SongPosition>00:00:05</SongPosition><ImageCount>" +
                     std::string(image.empty() ? "0" : "1") +
                     "</ImageCount><Rating>0</Rating><Composer/><StartTime>24.12.2006 18:05:09</StartTime>"
                     "<Encoder/><Link/><Size>1000</Size><Copyright/><Language/>";
  if (!image.empty())
    song += "<Image><ContentType>image/jpeg</ContentType><ImageType>Cover (front)</ImageType><Description>Cover of " +
            title + "</Description><Data><![CDATA[" + Base64Encode(image) + "]]></Data></Image>";
  return song + "</Song>";
}

// Reads the whole file in binary mode; a missing file gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DefaultTemplatePage, ChromiumShowsTheSongsNewestFirstWithTheirCovers) {
  if (std::system("command -v chromium > /dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
  const std::filesystem::path templates = std::filesystem::path(SONVIRA_SOURCE_DIR) / "dist/Plugins/Sonvira/templates";
  test::TTempFolder folder;
  // The template's fallback picture sits next to the page, so the song without a cover can still
  // load an image.
  std::filesystem::copy_file(templates / "_default.jpg", folder.Path() / "_default.jpg");

  // History order is newest first: Newest and Oldest carry generated JPEGs, Middle has none.
  const TXmlDocument history = ParseXml("<SVSongs><Playing>1</Playing>" + Song("Newest", test::MakeJpeg(40, 40)) +
                                            Song("Middle", "") + Song("Oldest", test::MakeJpeg(16, 16)) + "</SVSongs>",
                                        "history.xml");
  // Every [sv: tag must be replaced in the expanded page, as the next line checks.
  std::string page = ExpandTemplate(ReadAll(templates / "template.html"), BuildValues(history.get()), 3);
  EXPECT_EQ(page.find("[sv:"), std::string::npos);
  // Marks each picture as the browser decoded it, for the DOM dump below.
  page += "<script>addEventListener('load', () => { for (const i of document.images) "
          "i.dataset.decoded = i.complete && i.naturalWidth > 0; });</script>";
  folder.Write("index.html", page);

  // The virtual time budget lets load handlers and image decoding finish before the dump or the
  // screenshot.
  const std::string browser = "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
                              "--virtual-time-budget=5000 --window-size=640,480 ";
  const std::string url = "file://" + folder.File("index.html");
  const std::string dom = folder.File("dom.html");
  // The DOM is dumped after scripts ran, so the data-decoded marks appear in it.
  ASSERT_EQ(std::system((browser + "--dump-dom '" + url + "' > '" + dom + "' 2>/dev/null").c_str()), 0);
  const std::string text = ReadAll(dom);

  std::vector<std::string> titles;
  // Titles are read in document order, which must be the history order.
  const std::regex title("<div class=\"title\">([^<]*)</div>");
  for (std::sregex_iterator it(text.begin(), text.end(), title), end; it != end; ++it) titles.push_back((*it)[1]);
  EXPECT_EQ(titles, (std::vector<std::string>{"Newest", "Middle", "Oldest"})) << text;
  EXPECT_NE(text.find("<title>Now playing: Newest by Someone &amp; Band</title>"), std::string::npos) << text;

  const std::regex image("<img [^>]*>");
  int images = 0;
  // Every img must have been decoded, and there must be three: two covers and the fallback.
  for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it, ++images)
    EXPECT_NE(it->str().find("data-decoded=\"true\""), std::string::npos) << it->str();
  EXPECT_EQ(images, 3);
  EXPECT_NE(text.find("src=\"_default.jpg\""), std::string::npos) << "the song without a cover falls back";

  const std::filesystem::path artifacts = SONVIRA_ARTIFACTS_DIR;
  std::filesystem::create_directories(artifacts);
  const std::string screenshot = (artifacts / "default-template.png").string();
  std::filesystem::remove(screenshot);
  // The screenshot command's exit status is not checked; only a file larger than 1000 bytes is
  // expected.
  std::system((browser + "--screenshot='" + screenshot + "' '" + url + "' > /dev/null 2>&1").c_str());
  EXPECT_GT(std::filesystem::exists(screenshot) ? std::filesystem::file_size(screenshot) : 0u, 1000u);
}

}  // namespace
}  // namespace sonvira
