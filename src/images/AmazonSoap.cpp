/*
 * Writes the keyword search request as SOAP text and reads the service's answer with libxml2.
 * KeywordSearchEnvelope builds the envelope as a string, passing every text through Escaped so
 * that invalid UTF-8 and characters XML cannot hold cannot break it. ReadAmazonAnswer parses the
 * reply and checks Envelope and Body by namespace URI. It then walks from the response element
 * down to the picture address, following SOAP-encoding href references through Resolved at every
 * step.
 */
#include "images/AmazonSoap.h"

#include <libxml/chvalid.h>
#include <libxml/entities.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "lib/xml/Xml.h"
#include "platform/CodePage.h"

namespace sonvira {

namespace {

constexpr std::string_view kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";

// Multi-reference values may point to one another; a chain longer than this is no answer.
constexpr int kMaxReferenceHops = 8;

struct TXmlFree {
  void operator()(xmlChar* text) const noexcept { xmlFree(text); }
};

// libxml2 decodes a continuation byte or an overlong form as if it were a character; the
// parser then rejects it.
bool IsShortestForm(unsigned char lead, int c, int length) {
  // Example: the bytes C1 81 decode to 0x41 with length 2, but 0x41 needs one byte, so the form is
  // rejected. A lone continuation byte 0x80 read with length 1 fails the lead check, since 0x80 &
  // 0x80 is not 0.
  const int shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  const unsigned char leadMask[] = {0x80, 0xE0, 0xF0, 0xF8};
  const unsigned char leadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
  return length == shortest && (lead & leadMask[length - 1]) == leadBits[length - 1];
}

// Text ready for an element or a double-quoted attribute. What is no XML character (a control
// character, a byte that starts no UTF-8 sequence) becomes "?": one such byte would make the
// whole request unreadable.
std::string Escaped(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // The length asked for is capped at the bytes left, so decoding never reads past the end of
    // the view.
    int length = static_cast<int>(std::min<std::size_t>(utf8.size() - at, 4));
    const int c = xmlGetUTF8Char(reinterpret_cast<const xmlChar*>(utf8.data() + at), &length);
    // An undecodable byte becomes one "?" and the scan moves on by that one byte only.
    if (c < 0 || length <= 0 || length > 4) {
      text += '?';
      ++at;
      continue;
    }
    // A decoded character that is NUL, not allowed in XML, or not in its shortest form is replaced
    // by a single "?" for its whole sequence.
    if (c != 0 && xmlIsCharQ(c) && IsShortestForm(static_cast<unsigned char>(utf8[at]), c, length))
      text.append(utf8.substr(at, static_cast<std::size_t>(length)));
    else
      text += '?';
    at += static_cast<std::size_t>(length);
  }
  // The markup characters, double quote included, are escaped after the clean-up, which is what
  // lets the result sit inside a double-quoted attribute.
  std::unique_ptr<xmlChar, TXmlFree> escaped(
      xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(text.c_str())));
  if (!escaped) throw std::bad_alloc();
  return reinterpret_cast<const char*>(escaped.get());
}

void AddMember(std::string& envelope, std::string_view name, const std::string& value) {
  // An empty member is left out entirely, so unset fields such as sort or locale never reach the
  // envelope.
  if (value.empty()) return;
  envelope.append("<").append(name).append(" xsi:type=\"xsd:string\">");
  envelope.append(Escaped(AnsiToUtf8(value)));
  envelope.append("</").append(name).append(">");
}

std::optional<std::string> Attribute(const xmlNode* node, const char* name) {
  // Only an attribute without a namespace is found.
  xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool InEnvelopeNamespace(const xmlNode* node, std::string_view name) {
  // The match is on the namespace URI, not the prefix, so any prefix the answer uses is accepted.
  return HasName(node, name) && node->ns && node->ns->href &&
         std::string_view(reinterpret_cast<const char*>(node->ns->href)) == kEnvelopeNamespace;
}

// The element itself, or the independent element (a child of Body) its href="#id" names.
const xmlNode* Resolved(const xmlNode* body, const xmlNode* node) {
  // Each hop follows one href, and a node without href ends the walk. A chain that loops, say a to
  // b to a, runs out after eight hops and gives null, as does an id no child of Body carries.
  for (int hop = 0; node && hop < kMaxReferenceHops; ++hop) {
    const std::optional<std::string> href = Attribute(node, "href");
    if (!href) return node;
    // Only references starting with "#" are followed; anything else gives null.
    if (href->empty() || (*href)[0] != '#') return nullptr;
    const xmlNode* target = nullptr;
    for (const xmlNode* child = FirstChildElement(body); child && !target; child = NextSiblingElement(child))
      if (const auto id = Attribute(child, "id"); id && *id == href->substr(1)) target = child;
    node = target;
  }
  return nullptr;
}

std::string Trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

}  // namespace

std::string KeywordSearchEnvelope(std::string_view serviceNamespace, const KeywordRequest& request) {
  std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"";
  envelope.append(kEnvelopeNamespace).append("\" xmlns:SOAP-ENC=\"").append(kEncodingNamespace);
  envelope.append(
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
      " SOAP-ENV:encodingStyle=\"");
  envelope.append(kEncodingNamespace).append("\"><SOAP-ENV:Body><ns1:KeywordSearchRequest xmlns:ns1=\"");
  envelope.append(Escaped(serviceNamespace));
  envelope.append("\"><KeywordSearchRequest xsi:type=\"ns1:KeywordRequest\">");
  AddMember(envelope, "keyword", request.keyword);
  AddMember(envelope, "page", request.page);
  AddMember(envelope, "mode", request.mode);
  AddMember(envelope, "tag", request.tag);
  AddMember(envelope, "type", request.type_);
  AddMember(envelope, "devtag", request.devtag);
  AddMember(envelope, "sort", request.sort);
  AddMember(envelope, "variations", request.variations);
  AddMember(envelope, "locale", request.locale);
  envelope.append("</KeywordSearchRequest></ns1:KeywordSearchRequest></SOAP-ENV:Body></SOAP-ENV:Envelope>");
  return envelope;
}

TAmazonAnswer ReadAmazonAnswer(std::string_view answer, std::string_view imageSize) {
  TXmlDocument document;
  try {
    document = ParseXml(answer, "Amazon answer");
  } catch (const TXmlError&) {
    // A parse failure is told apart from an answer that merely has no picture.
    return {TAmazonAnswerKind::Malformed, {}};
  }
  const xmlNode* envelope = xmlDocGetRootElement(document.get());
  // A root other than the SOAP Envelope, or a missing Body, reads as NoPicture.
  if (!InEnvelopeNamespace(envelope, "Envelope")) return {};
  const xmlNode* body = FirstChildElement(envelope, "Body");
  if (!InEnvelopeNamespace(body, "Body")) return {};
  const xmlNode* reply = FirstChildElement(body);
  if (InEnvelopeNamespace(reply, "Fault")) {
    const xmlNode* detail = FirstChildElement(reply, "detail");
    // A detail without any child element falls back to faultstring as well.
    const xmlNode* said = detail ? FirstChildElement(detail) : nullptr;
    return {TAmazonAnswerKind::Fault, TextContent(said ? said : FirstChildElement(reply, "faultstring"))};
  }

  // Response element > ProductInfo > Details array > first Details record > address.
  const xmlNode* productInfo = reply ? Resolved(body, FirstChildElement(reply)) : nullptr;
  const xmlNode* details = productInfo ? Resolved(body, FirstChildElement(productInfo, "Details")) : nullptr;
  const xmlNode* first = details ? Resolved(body, FirstChildElement(details)) : nullptr;
  // Any size other than exactly "medium" or "large", "Medium" included, picks the small address.
  const std::string_view member = imageSize == "medium"  ? "ImageUrlMedium"
                                  : imageSize == "large" ? "ImageUrlLarge"
                                                         : "ImageUrlSmall";
  const xmlNode* address = first ? Resolved(body, FirstChildElement(first, member)) : nullptr;
  std::string url = Trimmed(TextContent(address));
  // An address that is empty once blanks are trimmed counts as no picture.
  if (url.empty()) return {};
  return {TAmazonAnswerKind::Picture, std::move(url)};
}

}  // namespace sonvira
