// libFuzzer target: the reading of the Amazon search answer, and the request envelope, which
// must stay well-formed whatever the keyword holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "images/AmazonSoap.h"
#include "lib/xml/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static constexpr std::string_view kSizes[] = {"small", "medium", "large", "Large"};
  const std::string_view imageSize = kSizes[data[0] % 4];
  const std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  sonvira::ReadAmazonAnswer(answer, imageSize);

  sonvira::KeywordRequest request;
  request.keyword = std::string(answer.substr(0, 256));
  request.devtag = "KEY";
  try {
    sonvira::ParseXml(sonvira::KeywordSearchEnvelope("urn:fuzz", request), "envelope");
  } catch (const sonvira::TXmlError&) {
    std::abort();
  }
  return 0;
}
