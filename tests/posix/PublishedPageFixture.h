#pragma once
// The plug-in in the simulated player with one Local Save connection, the shipped templates in
// its templates folder and songs that carry their own covers (a folder.jpg each), so that a test
// sees the very files a session publishes. The output folder can be served by a real HTTP server
// on 127.0.0.1, as a web server or streaming software would read it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/OptionsFixture.h"
#include "platform/ManualScheduler.h"
#include "player/WinampMessages.h"
#include "plugin/Plugin.h"
#include "posix/ChromiumPage.h"
#include "posix/PeerProcess.h"
#include "simplayer/NoScreenView.h"
#include "simplayer/SimPlayer.h"
#include "support/Jpeg.h"

namespace sonvira::test {

struct TPublishedSong {
  std::string Title, Artist, Album;
  // The cover's colours, top left to bottom right; no cover when both are 0.
  unsigned From = 0, To = 0;
};

class TPublishedPageFixture : public TOptionsFixture {
 protected:
  static constexpr int kDelay = 1;  // the options' updatetime, in seconds

  void SetUp() override {
    TOptionsFixture::SetUp();
    if (!TChromiumPage::Available()) GTEST_SKIP() << "chromium is not installed";
    std::filesystem::create_directories(Plugins() / "connections");
    std::filesystem::copy(SourceFile("dist/Plugins/Sonvira/templates"), Plugins() / "templates");
    std::filesystem::create_directories(Out());
  }
  void TearDown() override {
    plugin_.reset();
    player_.reset();
    TOptionsFixture::TearDown();
  }

  std::filesystem::path Plugins() const { return host_ / "Plugins" / "Sonvira"; }
  std::filesystem::path Out() const { return folder_.Path() / "out"; }
  std::filesystem::path Artifact(const std::string& name) const {
    std::filesystem::create_directories(SONVIRA_ARTIFACTS_DIR);
    return std::filesystem::path(SONVIRA_ARTIFACTS_DIR) / name;
  }

  // Starts the plug-in with one Local Save connection writing `filename` in the format given
  // by `file` (the connection's file element) over these songs, in this order.
  void Start(const std::string& filename, const std::string& file, const std::vector<TPublishedSong>& songs) {
    TSimScript script;
    for (std::size_t i = 0; i < songs.size(); ++i) {
      const std::filesystem::path album = folder_.Path() / "music" / std::to_string(i);
      std::filesystem::create_directories(album);
      WriteSong(album / "song.mp3", songs[i]);
      if (songs[i].From != 0 || songs[i].To != 0)
        std::ofstream(album / "folder.jpg", std::ios::binary) << Cover(songs[i].From, songs[i].To);
      script.Playlist.push_back({.FileName = WindowsName(album / "song.mp3"), .Title = songs[i].Title,
                                 .Length = 200, .Bitrate = 192});
    }
    WriteOptions(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Sonvira PUBLIC \"-//Sonvira//DTD Config 2.0//EN\" \"sonvira.dtd\">\n"
        "<Sonvira><Connections><connection><method>Local Save</method><name>Page</name><path>" +
        WindowsName(Out()) + "</path><filename>" + filename + "</filename>" + file +
        "<history>10</history><frequency>1</frequency><extensions><extension name=\"other\">true</extension>"
        "</extensions></connection></Connections><Options><errors>true</errors><icon>true</icon>"
        "<dialog>false</dialog><enabled>true</enabled><updatetime>" + std::to_string(kDelay) +
        "</updatetime><image>small</image><amazon_id></amazon_id><proxy><address></address><username></username>"
        "<password></password><port></port></proxy></Options></Sonvira>\n");
    player_ = std::make_unique<TSimPlayer>(script);
    plugin_ = std::make_unique<TPlugin>(scheduler_, view_);
    ASSERT_EQ(plugin_->Init(player_->MainWindow()), 0);
  }

  // The player's own events, each followed by the check and the pass it starts.
  void Play() { Then([&] { player_->PressButton(WINAMP_PLAY); }); }
  void NextSong() { Then([&] { player_->NotifyEndOfFile(); }); }
  void Stop() { Then([&] { player_->PressButton(WINAMP_STOP); }); }

  // Python's own web server over the output folder.
  std::unique_ptr<TPeerProcess> Serve() const {
    const int port = FreePort();
    return std::make_unique<TPeerProcess>(
        std::vector<std::string>{PeerPython(), "-m", "http.server", std::to_string(port), "--bind", "127.0.0.1",
                                 "--directory", Out().string()},
        (folder_.Path() / "http.stderr").string(), port);
  }

 private:
  template <class Action>
  void Then(Action action) {
    action();
    scheduler_.Advance(std::chrono::seconds(kDelay));
    plugin_->SongWindow()->WaitForPasses();
    scheduler_.RunPosted();
  }

  // A diagonal blend of two colours (0xRRGGBB), like a plain album cover.
  static std::string Cover(unsigned from, unsigned to) {
    constexpr int kSize = 240;
    int y = 0;
    return MakeJpegWith(kSize, kSize, [&](std::vector<unsigned char>& row) {
      for (int x = 0; x < kSize; ++x)
        for (int channel = 0; channel < 3; ++channel) {
          const int shift = 16 - 8 * channel;
          const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
          row[static_cast<std::size_t>(x * 3 + channel)] =
              static_cast<unsigned char>(a + (b - a) * (x + y) / (2 * kSize - 2));
        }
      ++y;
    });
  }

  static std::string TextFrame(const std::string& id, const std::string& text) {
    const std::size_t size = text.size() + 1;
    return id + std::string{static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                            static_cast<char>(size)} +
           std::string(3, '\0') + text;  // flags, then ISO-8859-1
  }
  // An ID3v2.3 tag in front of a few silent MPEG frames.
  static void WriteSong(const std::filesystem::path& file, const TPublishedSong& song) {
    const std::string frames = TextFrame("TIT2", song.Title) + TextFrame("TPE1", song.Artist) + TextFrame("TALB", song.Album);
    std::string tag = "ID3\x03";
    tag += std::string(2, '\0');
    for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((frames.size() >> shift) & 0x7F);
    std::string audio;
    for (int i = 0; i < 4; ++i) audio += std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
    std::ofstream(file, std::ios::binary) << tag << frames << audio;
  }

  TManualScheduler scheduler_;
  TNoScreenView view_;
  std::unique_ptr<TSimPlayer> player_;
  std::unique_ptr<TPlugin> plugin_;
};

}  // namespace sonvira::test
