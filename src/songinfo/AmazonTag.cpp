/*
 * Looks up the cover for the record's artist and album through TAmazonImage and stores its address
 * and, when one came back, the picture.
 */
#include "songinfo/AmazonTag.h"

#include <utility>

namespace sonvira {

TAmazonTag::TAmazonTag(TProxySettings proxy, TAmazonService service) : image_(std::move(proxy), std::move(service)) {}

void TAmazonTag::SetParams(const std::string& amazonId, const std::string& imageSize) {
  image_.SetDeveloperToken(amazonId);
  image_.SetImageSize(imageSize);
}

bool TAmazonTag::Fill(TSongInfo& song) {
  // Unconfigured, the record is left untouched.
  if (!image_.IsConfigured()) return false;
  TNameValueList results;
  // Empty artist and album still search, with the key " - ".
  image_.Search(song.Artist + " - " + song.Album, &results);
  song.ImageUrl = results.Value("url");
  const std::string image = results.Value("image");
  if (!image.empty()) song.AddImage("image/jpeg", image, "Cover (front)", "Amazon image");
  return true;
}

}  // namespace sonvira
