#include "songinfo/Id3v1Tag.h"


namespace sonvira {

// Copies an ID3v1 tag into the record, overwriting each field it names, with the numeric track as
// decimal text.
bool TId3v1Tag::Fill(TSongInfo& song) {
  if (!reader_.Read(stream_) || !reader_.IsValid()) return false;
  song.Artist = reader_.Artist;
  song.Title = reader_.Title;
  song.Album = reader_.Album;
  song.Year = reader_.Year;
  song.Comment = reader_.Comment;
  song.Genre = reader_.GenreName();
  song.Track = std::to_string(reader_.Track);
  song.Composer = reader_.Author;
  return true;
}

}  // namespace sonvira
