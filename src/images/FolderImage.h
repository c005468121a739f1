#pragma once
#include <stdexcept>
#include <string>

#include "images/NameValueList.h"

namespace sonvira {

// A folder.jpg that exists but cannot be loaded as a picture.
class TImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds the cover picture stored as folder.jpg in the song's folder.
class TFolderImage {
 public:
  // `folder` ends with "\"; appends "image=" with the file's bytes unchanged when there is
  // one. Throws TImageError when the file exists but is no readable JPEG picture.
  void FindImage(const std::string& folder, TNameValueList* results);
};

}  // namespace sonvira
