#include "host/Demo.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/Playlist.h"
#include "platform/CodePage.h"

namespace sonvira {

namespace fs = std::filesystem;

namespace {

struct TSong {
  std::string Title, Artist, Album, Year;
  unsigned char Red, Green, Blue;  // the cover's colour
};

const TSong kDemoSongs[] = {{"Morning Tide", "The Harbour Lights", "Coastal Hours", "2019", 70, 130, 180},
                            {"Paper Lanterns", "Mira Sol", "Night Market", "2021", 255, 140, 0},
                            {"Long Way Home", "The Harbour Lights", "Coastal Hours", "2019", 46, 139, 87}};

// A 160 x 160 cover of one colour.
std::string Cover(const TSong& song) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 160;
  info.image_height = 160;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row;
  for (int x = 0; x < 160; ++x) row.insert(row.end(), {song.Red, song.Green, song.Blue});
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

std::string BigEndian32(std::size_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string Id3Frame(const std::string& id, const std::string& data) { return id + BigEndian32(data.size()) + std::string(2, '\0') + data; }

// An ID3v2.3 tag with the cover in front of a second of silent MPEG frames.
void WriteSong(const fs::path& file, const TSong& song, int track) {
  const std::string frames =
      Id3Frame("TIT2", std::string(1, '\0') + song.Title) + Id3Frame("TPE1", std::string(1, '\0') + song.Artist) +
      Id3Frame("TALB", std::string(1, '\0') + song.Album) + Id3Frame("TYER", std::string(1, '\0') + song.Year) +
      Id3Frame("TRCK", std::string(1, '\0') + std::to_string(track)) + Id3Frame("TCON", std::string(1, '\0') + "Demo") +
      Id3Frame("APIC", std::string(1, '\0') + "image/jpeg" + '\0' + '\3' + "Cover" + '\0' + Cover(song));
  const std::size_t size = frames.size();
  std::string tag = "ID3\x03";
  tag += '\0';
  tag += '\0';
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((size >> shift) & 0x7F);
  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame, 38 frames a second.
  std::string audio;
  for (int i = 0; i < 38; ++i) audio += std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
  std::ofstream(file, std::ios::binary) << tag << frames << audio;
}

}  // namespace

std::string PlayerName(const fs::path& path) { return PlayerFileName(path.string()); }

std::vector<fs::path> PrepareDemo(const fs::path& demo, const fs::path& layout) {
  const fs::path plugins = demo / "Plugins" / "Sonvira";
  // File by file: copying a folder onto one that exists fails with MinGW's library.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(layout)) {
    const fs::path target = plugins / fs::relative(entry.path(), layout);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::create_directories(target.parent_path());
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }
  fs::create_directories(demo / "out");
  fs::copy_file(plugins / "templates" / "_default.jpg", demo / "out" / "_default.jpg", fs::copy_options::overwrite_existing);
  std::ofstream(plugins / "config" / "sonvira.xml", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE Sonvira PUBLIC \"-//Sonvira//DTD Config 2.0//EN\" \"sonvira.dtd\">\n"
         "<Sonvira><Connections><connection><method>Local Save</method><name>Demo page</name><path>"
      << AnsiToUtf8(PlayerName(demo / "out"))  // the options file is UTF-8
      << "</path><filename>index.html</filename><file format=\"html\"><template>template.html</template></file>"
         "<history>10</history><frequency>1</frequency><extensions><extension name=\"mp3\">true</extension>"
         "</extensions></connection></Connections><Options><errors>true</errors><icon>true</icon>"
         "<dialog>false</dialog><enabled>true</enabled><updatetime>1</updatetime><image>small</image>"
         "<amazon_id></amazon_id><proxy><address></address><username></username><password></password><port></port>"
         "</proxy></Options></Sonvira>\n";

  const fs::path music = demo / "music";
  fs::create_directories(music);
  std::vector<fs::path> files;
  int track = 0;
  for (const TSong& song : kDemoSongs) {
    ++track;
    const fs::path file = music / (std::to_string(track) + " " + song.Title + ".mp3");
    files.push_back(file);
    if (!fs::exists(file)) WriteSong(file, song, track);
  }
  return files;
}

}  // namespace sonvira
