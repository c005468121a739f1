// The shipped overlay.html published by a Local Save connection and shown by headless Chromium
// as streaming software shows a browser source: the song now playing on a see-through page,
// following song changes in place when served over HTTP and by reloading when opened as a
// local file, and empty while the player is stopped. Screenshots are kept as artifacts.
#include "posix/PublishedPageFixture.h"

namespace sonvira {
namespace {

// What the overlay shows: title, artist, and the cover as the browser has it.
constexpr char kShown[] = R"(({
  title: document.querySelector("#now .title")?.textContent ?? null,
  artist: document.querySelector("#now .artist")?.textContent ?? null,
  cover: (img => !img ? "none" : img.complete && img.naturalWidth > 0 ? "decoded" : "not decoded")(
    document.querySelector("#now .cover img"))}))";

// Songs as their tags hold them (ISO-8859-1).
const std::vector<test::TPublishedSong> kSongs = {
    {"Northern Lights", "Aurora & The Borealis", "Polar", 0x1d2b64, 0x3fb8af},
    {"Solitude", "Zo\xEB Keating", "Into the Trees", 0xf8b500, 0xc0392b},
    {"Untitled Demo", "Nobody Yet", "", 0, 0},
};

// A browser source over a scene; the page's own background must let it through.
const test::TChromiumPage::TOptions kSource{.Width = 800, .Height = 300, .Backdrop = "7fa4bf"};

// kShown's answer, as JSON.
std::string Shown(const std::string& title, const std::string& artist, const std::string& cover) {
  return R"({"title":")" + title + R"(","artist":")" + artist + R"(","cover":")" + cover + R"("})";
}

class OverlayPage : public test::TPublishedPageFixture {
 protected:
  void SetUp() override {
    TPublishedPageFixture::SetUp();
    if (IsSkipped()) return;
    Start("now.html", "<file format=\"html\"><template>overlay.html</template></file>", kSongs);
  }
};

TEST_F(OverlayPage, ServedOverHttpItSwapsTheSongInPlaceAndHidesWhenStopped) {
  const auto server = Serve();
  Play();
  test::TChromiumPage page(folder_.Path().string(), kSource);
  page.Open("http://127.0.0.1:" + std::to_string(server->Port()) + "/now.html");
  EXPECT_EQ(page.Eval(kShown), Shown("Northern Lights", "Aurora & The Borealis", "decoded"));
  EXPECT_EQ(page.Eval("[document.documentElement, document.body].map(e => getComputedStyle(e).backgroundColor)"),
            R"js(["rgba(0, 0, 0, 0)","rgba(0, 0, 0, 0)"])js");
  page.Screenshot(Artifact("overlay.png").string());

  // Marks this load of the page, and counts each moment the song is off screen or its cover not
  // yet drawn.
  page.Eval(R"(window.sameLoad = true; window.gaps = 0;
    new MutationObserver(() => {
      const img = document.querySelector("#now .cover img");
      if (!img || !img.complete || img.naturalWidth === 0) ++gaps;
    }).observe(document.getElementById("now"), {childList: true, subtree: true}); true)");
  // Looking at an unchanged page leaves it alone.
  EXPECT_EQ(page.Eval(R"(new Promise(done => setTimeout(() => done(document.querySelectorAll(".enter").length), 2500)))"),
            "0");
  NextSong();
  // The new song comes in one step with its cover decoded: no blank frame on the way.
  EXPECT_EQ(page.EvalWhen(R"(document.querySelector("#now .title")?.textContent === "Solitude" && )" +
                              std::string(kShown),
                          10),
            Shown("Solitude", "Zo\\u00eb Keating", "decoded"));
  EXPECT_EQ(page.Eval("[window.sameLoad, window.gaps, document.title]"),
            R"([true,0,"Solitude - Zo\u00eb Keating"])");
  page.EvalWhen("document.getAnimations().length === 0", 5);  // the picture after the fade-in
  page.Screenshot(Artifact("overlay-next.png").string());

  Stop();
  EXPECT_EQ(page.EvalWhen(R"(!document.querySelector("#now .card") && {text: document.body.innerText})", 10),
            R"({"text":""})");
  EXPECT_EQ(page.Eval("window.sameLoad"), "true");
  page.Screenshot(Artifact("overlay-stopped.png").string());
}

TEST_F(OverlayPage, OpenedAsALocalFileItReloadsForTheNextSong) {
  Play();
  NextSong();
  test::TChromiumPage page(folder_.Path().string(), kSource);
  page.Open("file://" + (Out() / "now.html").string());
  EXPECT_EQ(page.Eval(kShown), Shown("Solitude", "Zo\\u00eb Keating", "decoded"));
  page.Eval("window.sameLoad = true");
  NextSong();
  EXPECT_EQ(page.EvalWhen(R"(document.querySelector("#now .title")?.textContent === "Untitled Demo" && )" +
                              std::string(kShown),
                          10),
            Shown("Untitled Demo", "Nobody Yet", "none"));
  EXPECT_EQ(page.Eval("window.sameLoad ?? false"), "false");
  page.Screenshot(Artifact("overlay-no-cover.png").string());
}

}  // namespace
}  // namespace sonvira
