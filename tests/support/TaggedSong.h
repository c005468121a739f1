#pragma once
// An MP3 file as a tagger leaves it: an ID3v2.3 tag with ISO-8859-1 text frames for the fields
// given and the cover as the picture, then silent MPEG-1 layer III frames. The end-to-end tests,
// the publish benchmark and the host's demo play such songs.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/TagBytes.h"

namespace sonvira::test {

struct TSongTags {
  std::string Title{}, Artist{}, Album{}, Year{}, Track{}, Genre{};
  std::string Cover{};  // JPEG bytes; no picture when empty
};

// `frames` of audio: 38 make a second.
inline void WriteTaggedSong(const std::filesystem::path& file, const TSongTags& tags, int frames = 38) {
  std::string body;
  for (const auto& [id, text] : {std::pair{"TIT2", &tags.Title}, {"TPE1", &tags.Artist}, {"TALB", &tags.Album},
                                 {"TYER", &tags.Year}, {"TRCK", &tags.Track}, {"TCON", &tags.Genre}})
    if (!text->empty()) body += Id3v2Frame(3, id, Latin(*text));
  if (!tags.Cover.empty())
    body += Id3v2Frame(3, "APIC", Latin("image/jpeg") + '\0' + '\x03' + "Cover" + '\0' + tags.Cover);
  std::ofstream(file, std::ios::binary) << Id3v2Tag(3, body) << SilentMpegFrames(frames);
}

}  // namespace sonvira::test
