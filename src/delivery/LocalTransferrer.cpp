#include "delivery/LocalTransferrer.h"

#include "delivery/RequiredSetting.h"
#include "io/ReplaceFile.h"

namespace sonvira {

void TLocalTransferrer::TransferContent(const std::string& text) {
  const std::string path = RequiredSetting(Settings(), "path");
  const std::string filename = RequiredSetting(Settings(), "filename");
  ReplaceFile(path + "\\" + filename, text);
}

}  // namespace sonvira
