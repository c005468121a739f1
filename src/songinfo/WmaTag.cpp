/*
 * Fills the record from a WMA file, converting its UTF-16 texts to the 8-bit code page strings the
 * record holds.
 */
#include "songinfo/WmaTag.h"

#include "platform/CodePage.h"
#include "songinfo/readers/WMAfile.h"

namespace sonvira {

bool TWmaTag::Fill(TSongInfo& song) {
  TWMAfile reader;
  if (!reader.Read(stream_) || !reader.IsValid()) return false;
  song.Artist = Utf16ToAnsi(reader.Artist());
  song.Title = Utf16ToAnsi(reader.Title());
  song.Album = Utf16ToAnsi(reader.Album());
  song.Year = Utf16ToAnsi(reader.Year());
  song.Genre = Utf16ToAnsi(reader.Genre());
  song.Comment = Utf16ToAnsi(reader.Comment());
  song.Track = std::to_string(reader.Track());
  song.Size = std::to_string(reader.FileSize());
  // Replaces any bit rate an earlier source set with the file's own.
  song.Bitrate = reader.BitRate();
  return true;
}

}  // namespace sonvira
