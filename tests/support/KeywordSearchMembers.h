#pragma once
// Reads a KeywordSearchRequest envelope back the way a SOAP server would: the operation's
// namespace and the members of its one parameter, in their order, as UTF-8 texts.
#include <libxml/tree.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/xml/Xml.h"

namespace sonvira::test {

struct TKeywordSearchCall {
  std::string OperationNamespace;
  std::string ParameterType;  // the parameter's xsi:type
  std::vector<std::pair<std::string, std::string>> Members;
};

inline TKeywordSearchCall ReadKeywordSearchCall(const std::string& envelope) {
  const TXmlDocument document = ParseXml(envelope, "request");
  const xmlNode* root = xmlDocGetRootElement(document.get());
  const xmlNode* operation = FirstChildElement(FirstChildElement(root, "Body"), "KeywordSearchRequest");
  const xmlNode* parameter = FirstChildElement(operation, "KeywordSearchRequest");
  TKeywordSearchCall call;
  if (!parameter) return call;
  if (operation->ns && operation->ns->href)
    call.OperationNamespace = reinterpret_cast<const char*>(operation->ns->href);
  if (xmlChar* type = xmlGetNsProp(parameter, BAD_CAST "type", BAD_CAST "http://www.w3.org/2001/XMLSchema-instance")) {
    call.ParameterType = reinterpret_cast<const char*>(type);
    xmlFree(type);
  }
  for (const xmlNode* member = FirstChildElement(parameter); member; member = NextSiblingElement(member))
    call.Members.emplace_back(reinterpret_cast<const char*>(member->name), TextContent(member));
  return call;
}

}  // namespace sonvira::test
