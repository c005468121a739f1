/*
 * Builds the labels with each ampersand doubled and takes a picture only from the song's first
 * image, checked by content type. Picture points into the song, so the display must not outlive
 * it.
 */
#include "ui/SongDisplay.h"

namespace sonvira {

std::string DoubleAmpersands(const std::string& text) {
  std::string doubled;
  doubled.reserve(text.size());
  for (const char c : text) {
    doubled += c;
    // "Rock & Roll" becomes "Rock && Roll".
    if (c == '&') doubled += '&';
  }
  return doubled;
}

TSongDisplay SongDisplayOf(const TSongInfo& song, std::int32_t playState) {
  TSongDisplay display;
  display.Playing = std::to_string(playState);
  display.Title = DoubleAmpersands(song.Title);
  display.Artist = DoubleAmpersands(song.Artist);
  display.Album = DoubleAmpersands(song.Album);
  if (song.ImageCount() == 0) return display;
  const TWAImage& first = song.GetImage(0);
  if (first.ContentType != "image/jpg" && first.ContentType != "image/jpeg") return display;
  display.Picture = &first;
  display.ImageType = first.Description + " / " + first.ImageType;
  return display;
}

}  // namespace sonvira
