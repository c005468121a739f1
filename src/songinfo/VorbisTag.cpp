/*
 * Fills the record from an Ogg Vorbis file's comments, replacing every field it sets, and records
 * the file size.
 */
#include "songinfo/VorbisTag.h"

#include "songinfo/readers/OggVorbis.h"

namespace sonvira {

bool TVorbisTag::Fill(TSongInfo& song) {
  TOggVorbis reader;
  if (!reader.Read(stream_) || !reader.IsValid()) return false;
  song.Artist = reader.Artist();
  song.Title = reader.Title();
  song.Album = reader.Album();
  song.Year = reader.Date();
  song.Genre = reader.Genre();
  song.Comment = reader.Comment();
  song.Track = std::to_string(reader.Track());
  song.Encoder = reader.EncoderVersion();
  // Size holds the byte count as decimal text, as in the record's other sources.
  song.Size = std::to_string(reader.FileSize());
  return true;
}

}  // namespace sonvira
