// The shipped sonvira-view.html beside an XML history that a Local Save connection published,
// served over HTTP and shown by headless Chromium: the same visible page as the browser's own
// rendering through sonvira.xsl (titles newest first, covers, play state), without the browser's
// XSLT banner, and song texts shown as text. Screenshots of both are kept as artifacts.
#include "posix/PublishedPageFixture.h"

namespace sonvira {
namespace {

// What a reader sees of the page; a cover by its address's length and ends.
constexpr char kVisible[] = R"(({
  title: document.title,
  heading: document.querySelector("h1").textContent.trim(),
  songs: [...document.querySelectorAll("li")].map(li => {
    const img = li.querySelector("img"), src = img.getAttribute("src");
    return {text: li.innerText.replace(/\s+/g, " ").trim(),
            cover: src.length + ":" + src.slice(0, 23) + "..." + src.slice(-8),
            decoded: img.complete && img.naturalWidth > 0};
  }),
  markup: document.querySelectorAll("li b").length}))";
// The viewer has put its songs on the page and their pictures are loaded (or failed).
constexpr char kShown[] = "document.querySelector('li') && [...document.images].every(i => i.complete) && ";
constexpr char kTitles[] = R"([...document.querySelectorAll(".title")].map(title => title.textContent))";
constexpr char kBanner[] = R"(!!document.querySelector("xslt-warning-banner"))";

class XmlViewerPage : public test::TPublishedPageFixture {};

TEST_F(XmlViewerPage, ShowsWhatTheStyleSheetShowsWithoutXslt) {
  Start("now.xml", "<file format=\"xml\"><xsl>sonvira.xsl</xsl></file>",
        {{"Alpha", "Ann Artist", "First Light", 0x355c7d, 0xc06c84},
         {"Rock & Roll <b>Live</b>", "The \"Quoted\" Band", "Loud", 0, 0},
         {"Charlie", "Carla & Co", "Third", 0x11998e, 0x38ef7d}});
  for (const char* file : {"sonvira.xsl", "sonvira-view.html", "_default.jpg"})
    std::filesystem::copy_file(Plugins() / "templates" / file, Out() / file);
  Play();
  NextSong();
  NextSong();
  const auto server = Serve();
  const std::string folder = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
  test::TChromiumPage page(folder_.Path().string(), {.Width = 800, .Height = 600, .Backdrop = ""});

  for (const bool playing : {true, false}) {
    SCOPED_TRACE(playing ? "playing" : "stopped");
    if (!playing) Stop();
    page.Open(folder + "now.xml");
    EXPECT_EQ(page.Eval(kBanner), "true") << "the browser applied sonvira.xsl";
    // Its pictures loaded, as the viewer's are below.
    const std::string styled = page.EvalWhen(std::string(kShown) + kVisible, 10);
    if (playing) page.Screenshot(Artifact("xml-stylesheet.png").string());

    page.Open(folder + "sonvira-view.html?xml=now.xml");
    EXPECT_EQ(page.EvalWhen(std::string(kShown) + kVisible, 10), styled);
    EXPECT_EQ(page.Eval(kBanner), "false");
    EXPECT_EQ(page.Eval(kTitles), R"(["Charlie","Rock & Roll <b>Live</b>","Alpha"])");
    EXPECT_EQ(page.Eval("[document.title, document.querySelector('h1').textContent]"),
              playing ? R"(["Now playing","Playing now"])" : R"(["Recently played","Stopped"])");
    EXPECT_EQ(page.Eval("[...document.images].map(i => i.complete && i.naturalWidth > 0 && i.src.split(',')[0])"),
              R"(["data:image/jpeg;base64","http://127.0.0.1:)" + std::to_string(server->Port()) +
                  R"(/_default.jpg","data:image/jpeg;base64"])");
    if (playing) page.Screenshot(Artifact("xml-viewer.png").string());
  }

  // Opened as a file the browser will not let it read the history: it says what to do instead.
  page.Open("file://" + (Out() / "sonvira-view.html").string() + "?xml=now.xml");
  EXPECT_EQ(page.EvalWhen("document.querySelector('.problem')?.textContent.split(':')[0]", 10),
            R"("Could not read now.xml")");
}

}  // namespace
}  // namespace sonvira
