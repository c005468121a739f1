#include "ui/dialogs/HistoryFileOp.h"

#include "delivery/Connection.h"
#include "platform/Files.h"

namespace sonvira {

void CarryOut(const std::vector<THistoryFileOp>& operations) {
  for (const THistoryFileOp& operation : operations) {
    const std::string fileName = HistoryFileNameOf(operation.Name);
    if (!FileExists(fileName)) continue;
    if (operation.Kind == THistoryFileOp::TKind::Delete)
      DeleteFileAt(fileName);
    else
      MoveFileTo(fileName, HistoryFileNameOf(operation.NewName), false);
  }
}

}  // namespace sonvira
