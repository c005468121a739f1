#include "ui/dialogs/HistoryFileOp.h"

#include "delivery/Connection.h"
#include "platform/Files.h"

namespace sonvira {

void CarryOut(const std::vector<THistoryFileOp>& operations) {
  for (const THistoryFileOp& operation : operations) {
    // A connection without a name keeps its history under a name made from its settings, and
    // "Connection.xml" may be another connection's.
    if (operation.Name.empty()) continue;
    const std::string fileName = HistoryFileNameOf(operation.Name);
    if (!FileExists(fileName)) continue;
    if (operation.Kind == THistoryFileOp::TKind::Delete)
      DeleteFileAt(fileName);
    else
      MoveFileTo(fileName, HistoryFileNameOf(operation.NewName), false);
  }
}

}  // namespace sonvira
