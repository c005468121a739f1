#pragma once
// What the configuration dialog does to the connections' song history files. It keeps these
// until the options file is saved, so that a cancelled dialog changes no file.
#include <string>
#include <vector>

namespace sonvira {

struct THistoryFileOp {
  enum class TKind { Delete, Move };
  TKind Kind;
  std::string Name;     // the connection whose file it is
  std::string NewName;  // Move: the connection's new name
};

// In order: deletes the files that exist, and moves each file that exists to its new name
// unless a file of that name is there. A connection without a name has no file to follow.
// Failures are not reported.
void CarryOut(const std::vector<THistoryFileOp>& operations);

}  // namespace sonvira
