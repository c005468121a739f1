#include "ui/dialogs/Tiedostot.h"

#include "platform/Files.h"

namespace sonvira {

void TTiedostot::SetDir(const std::string& dir) {
  dir_ = dir;
  if (!ext_.empty()) Scan();
}

void TTiedostot::SetExt(const std::string& ext) {
  ext_ = ext;
  if (!dir_.empty()) Scan();
}

void TTiedostot::SetInclDir(bool inclDir) {
  inclDir_ = inclDir;
  if (!dir_.empty() && !ext_.empty()) Scan();
}

std::string TTiedostot::ValueOf(const std::string& line) {
  const std::size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

void TTiedostot::Scan() {
  files_.clear();
  // Folders are left out: only a file can be a template.
  for (const std::string& name : ListFiles(dir_, "*" + ext_)) {
    const std::size_t at = name.find(ext_);
    files_.push_back((at == std::string::npos ? std::string() : name.substr(0, at)) + "=" + (inclDir_ ? dir_ : "") +
                     name);
  }
}

}  // namespace sonvira
