#pragma once
// The name=value results the image finders hand back to their tag creators.
#include <string>
#include <utility>
#include <vector>

namespace sonvira {

class TNameValueList {
 public:
  void Add(const std::string& name, const std::string& value) { entries_.emplace_back(name, value); }
  // The value of the first entry of that name; empty when there is none.
  std::string Value(const std::string& name) const {
    for (const auto& [entryName, value] : entries_)
      if (entryName == name) return value;
    return {};
  }
  std::size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace sonvira
