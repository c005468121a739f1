#pragma once
#include <string>

#include "images/AmazonImage.h"
#include "songinfo/TagCreator.h"

namespace sonvira {

// The cover picture and its address from the Amazon search for "Artist - Album".
class TAmazonTag : public TTagCreator {
 public:
  // The watcher's proxy options, for the picture download.
  explicit TAmazonTag(TProxySettings proxy = {}, TAmazonService service = {});

  // The options amazon_id and image_size; without both, Fill does nothing.
  void SetParams(const std::string& amazonId, const std::string& imageSize);
  // Sets ImageUrl (empty when nothing was found) and adds the picture when there is one.
  // Returns whether the lookup is configured, found or not.
  bool Fill(TSongInfo& song) override;

 private:
  TAmazonImage image_;
};

}  // namespace sonvira
