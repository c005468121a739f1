/*
 * Fills the record from a standalone APE tag read off the stream.
 */
#include "songinfo/ApeFileTag.h"


namespace sonvira {

// Assigns every field outright, so it replaces what earlier sources wrote.
void CopyApeItems(const TAPETag& tag, TSongInfo& song) {
  song.Artist = tag.ValueOf("ARTIST");
  song.Title = tag.ValueOf("TITLE");
  song.Track = tag.ValueOf("TRACK");
  song.Year = tag.ValueOf("YEAR");
  song.Album = tag.ValueOf("ALBUM");
  song.Comment = tag.ValueOf("COMMENT");
}

bool TApeFileTag::Fill(TSongInfo& song) {
  if (!reader_.Read(stream_) || !reader_.IsValid()) return false;
  CopyApeItems(reader_, song);
  return true;
}

}  // namespace sonvira
