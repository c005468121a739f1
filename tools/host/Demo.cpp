/*
 * Builds the demo folder that the hosts play. It copies the plug-in's installed files under
 * Plugins\Sonvira and writes its options with one Local Save connection aimed at the out folder.
 * It also writes three tagged MP3 files with solid-colour covers into music. PrepareDemo returns
 * those songs in track order, and PlayerName gives a path as the plug-in sees it, which is used
 * for the connection's folder.
 */
#include "host/Demo.h"

#include <fstream>
#include <string>
#include <vector>

#include "host/Playlist.h"
#include "platform/CodePage.h"
#include "support/Jpeg.h"
#include "support/OptionsDocument.h"
#include "support/TaggedSong.h"

namespace sonvira {

namespace fs = std::filesystem;

namespace {

struct TSong {
  std::string Title, Artist, Album, Year;
  unsigned char Red, Green, Blue;  // the cover's colour
};

// Tracks are numbered by their place in this array, so this order gives the file names "1 Morning
// Tide.mp3", "2 Paper Lanterns.mp3" and "3 Long Way Home.mp3".
const TSong kDemoSongs[] = {{"Morning Tide", "The Harbour Lights", "Coastal Hours", "2019", 70, 130, 180},
                            {"Paper Lanterns", "Mira Sol", "Night Market", "2021", 255, 140, 0},
                            {"Long Way Home", "The Harbour Lights", "Coastal Hours", "2019", 46, 139, 87}};

}  // namespace

std::string PlayerName(const fs::path& path) { return PlayerFileName(path.string()); }

std::vector<fs::path> PrepareDemo(const fs::path& demo, const fs::path& layout) {
  const fs::path plugins = demo / "Plugins" / "Sonvira";
  // File by file: copying a folder onto one that exists fails with MinGW's library.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(layout)) {
    // Each entry keeps its place relative to layout, so layout\templates\_default.jpg lands at
    // demo\Plugins\Sonvira\templates\_default.jpg.
    const fs::path target = plugins / fs::relative(entry.path(), layout);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::create_directories(target.parent_path());
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }
  fs::create_directories(demo / "out");
  // The template's default cover is copied into out, next to where the connection writes
  // index.html.
  fs::copy_file(plugins / "templates" / "_default.jpg", demo / "out" / "_default.jpg", fs::copy_options::overwrite_existing);
  // The options file is UTF-8.
  std::ofstream(plugins / "config" / "sonvira.xml", std::ios::binary) << test::OptionsDocument(
      test::LocalSaveConnection("Demo page", AnsiToUtf8(PlayerName(demo / "out")), "index.html", 10), 1);

  const fs::path music = demo / "music";
  fs::create_directories(music);
  std::vector<fs::path> files;
  int track = 0;
  for (const TSong& song : kDemoSongs) {
    ++track;
    const fs::path file = music / (std::to_string(track) + " " + song.Title + ".mp3");
    files.push_back(file);
    // A song file that already exists is left as it is, so running the demo again keeps it; the
    // returned list still names all three files.
    if (!fs::exists(file))
      test::WriteTaggedSong(file, {song.Title, song.Artist, song.Album, song.Year, std::to_string(track), "Demo",
                                   test::MakeSolidJpeg(160, 160, song.Red, song.Green, song.Blue)});
  }
  return files;
}

}  // namespace sonvira
