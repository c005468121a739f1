#include "songinfo/SongInfo.h"

namespace sonvira {

TSongInfo::TSongInfo(const TSongInfo& other) { *this = other; }

TSongInfo& TSongInfo::operator=(const TSongInfo& other) {
  if (this == &other) return *this;
  Images.clear();
  for (const auto& image : other.Images) Images.push_back(std::make_unique<TWAImage>(*image));
  SongPosition = other.SongPosition;
  PlaylistIndex = other.PlaylistIndex;
  Bitrate = other.Bitrate;
  SongLength = other.SongLength;
  Artist = other.Artist;
  Year = other.Year;
  FileName = other.FileName;
  ImageUrl = other.ImageUrl;
  Title = other.Title;
  Album = other.Album;
  Genre = other.Genre;
  Track = other.Track;
  StartTime = other.StartTime;
  Comment = other.Comment;
  Encoder = other.Encoder;
  Size = other.Size;
  Link = other.Link;
  Composer = other.Composer;
  Copyright = other.Copyright;
  Language = other.Language;
  Rating = other.Rating;
  PlayCount = other.PlayCount;
  return *this;
}

void TSongInfo::SetFileName(const std::string& name) {
  FileName = name;
  Clear();
}

void TSongInfo::Clear() {
  for (std::string* text : {&Artist, &Year, &ImageUrl, &Title, &Album, &Genre, &Track, &StartTime, &Comment,
                            &Encoder, &Size, &Link, &Composer, &Copyright, &Language})
    text->clear();
  SongPosition = PlaylistIndex = Bitrate = SongLength = Rating = 0;
  ClearImages();
}

void TSongInfo::AddImage(const std::string& contentType, const std::string& data, const std::string& imageType,
                         const std::string& description) {
  Images.push_back(std::make_unique<TWAImage>(TWAImage{contentType, data, imageType, description}));
}

}  // namespace sonvira
