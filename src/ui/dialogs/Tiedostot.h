#pragma once
// Lists the files of a folder whose names end in one extension, as "name=file name" lines.
// Names match the way Windows matches them, without regard to letter case.
#include <string>
#include <vector>

namespace sonvira {

class TTiedostot {
 public:
  // The folder, ending with a path separator. Rescans when Ext is set.
  void SetDir(const std::string& dir);
  // The extension with its dot (".html"). Rescans when Dir is set.
  void SetExt(const std::string& ext);
  // Whether the file name is written with Dir before it. Rescans when Dir and Ext are set.
  void SetInclDir(bool inclDir);

  const std::string& Dir() const { return dir_; }
  const std::string& Ext() const { return ext_; }
  bool InclDir() const { return inclDir_; }
  // One line per file, in the order the file system gives them: the name before the first
  // occurrence of Ext as written (empty when Ext, in its own letter case, is not in the name),
  // "=", then the file name.
  const std::vector<std::string>& Files() const { return files_; }

  // The part after the first "=" of a line.
  static std::string ValueOf(const std::string& line);

 private:
  void Scan();

  std::string dir_;
  std::string ext_;
  bool inclDir_ = false;
  std::vector<std::string> files_;
};

}  // namespace sonvira
