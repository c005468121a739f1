/*
 * Writes the output to the file named by the path and filename settings, joined with a backslash,
 * replacing any earlier content.
 */
#include "delivery/LocalTransferrer.h"

#include "delivery/RequiredSetting.h"
#include "io/ReplaceFile.h"

namespace sonvira {

TDeliveryResult TLocalTransferrer::TransferContent(const std::string& text) {
  const std::string path = RequiredSetting(Settings(), "path");
  const std::string filename = RequiredSetting(Settings(), "filename");
  ReplaceFile(path + "\\" + filename, text);
  return {};
}

}  // namespace sonvira
