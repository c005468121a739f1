#pragma once
// The wire side of the Amazon keyword search (SOAP 1.1, remote-procedure style with SOAP
// encoding): the request envelope, and the reading of the service's answer. No network here,
// so that both can be tested and fuzzed from text.
#include <string>
#include <string_view>

namespace sonvira {

// The search request as the service defines it. Texts are in the 8-bit code page; empty
// members are left out of the envelope.
struct KeywordRequest {
  std::string keyword;
  std::string page;
  std::string mode;
  std::string tag;
  std::string type_;  // "type" on the wire
  std::string devtag;
  std::string sort;
  std::string variations;
  std::string locale;
};

// The UTF-8 envelope of the KeywordSearchRequest operation in the service's namespace, with
// the request written inline. Every text is escaped; characters XML cannot hold become "?".
std::string KeywordSearchEnvelope(std::string_view serviceNamespace, const KeywordRequest& request);

enum class TAmazonAnswerKind {
  Picture,    // Text: the picture's address
  Fault,      // Text: what the fault's detail says
  Malformed,  // not well-formed XML
  NoPicture,  // no product, no address in the chosen size, or no search answer at all
};

struct TAmazonAnswer {
  TAmazonAnswerKind Kind = TAmazonAnswerKind::NoPicture;
  std::string Text;  // UTF-8, as the answer holds it
};

// Reads the answer's first product's picture address: ImageUrlMedium for exactly "medium",
// ImageUrlLarge for exactly "large", ImageUrlSmall for any other size. A fault's text is the
// text of the first element inside its detail, or its faultstring when the detail holds none.
TAmazonAnswer ReadAmazonAnswer(std::string_view answer, std::string_view imageSize);

}  // namespace sonvira
