/*
 * Adds an ID3v2 tag's texts and pictures to the record, keeping earlier values where the tag's are
 * empty.
 */
#include "songinfo/Id3v2Tag.h"


namespace sonvira {

namespace {
// The tag's values only add to what the player said.
void CopyIfSet(std::string& field, const std::string& value) {
  if (!value.empty()) field = value;
}
}  // namespace

bool TId3v2Tag::Fill(TSongInfo& song) {
  if (!reader_.Read(stream_) || !reader_.IsValid()) return false;
  CopyIfSet(song.Title, reader_.Title);
  CopyIfSet(song.Artist, reader_.Artist);
  CopyIfSet(song.Album, reader_.Album);
  CopyIfSet(song.Year, reader_.Year);
  CopyIfSet(song.Genre, reader_.Genre);
  CopyIfSet(song.Comment, reader_.Comment);
  CopyIfSet(song.Composer, reader_.Composer);
  CopyIfSet(song.Encoder, reader_.Encoder);
  CopyIfSet(song.Copyright, reader_.Copyright);
  CopyIfSet(song.Language, reader_.Language);
  CopyIfSet(song.Link, reader_.Link);
  // The track is written only when the tag has a track text, and then as the reader's number in
  // decimal.
  if (!reader_.TrackText.empty()) song.Track = std::to_string(reader_.TrackNumber);
  // Pictures are appended, so images from earlier sources stay.
  for (const auto& picture : reader_.Pictures)
    song.AddImage(picture.MimeType, picture.Data, picture.TypeName, picture.Description);
  return true;
}

}  // namespace sonvira
