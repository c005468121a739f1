/*
 * Turns the song history document into form-field lines: first the Playing element, then, in
 * document order, each Song element's child elements and its Filename attribute.
 */
#include "output/FormFields.h"

#include "lib/curl/PercentEncode.h"
#include "lib/xml/Xml.h"
#include "platform/CodePage.h"

namespace sonvira {

namespace {

std::string Utf8(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

std::string FirstText(const xmlNode* element) {
  const xmlNode* child = element->children;
  // Only a first child that is a text node counts; an empty element, or one that starts with
  // anything else, gives an empty value.
  return child && child->type == XML_TEXT_NODE ? Utf8ToAnsi(Utf8(child->content)) : std::string();
}

const xmlNode* FirstCData(const xmlNode* element) {
  for (const xmlNode* child = element ? element->children : nullptr; child; child = child->next)
    if (child->type == XML_CDATA_SECTION_NODE) return child;
  return nullptr;
}

}  // namespace

std::string FormEncode(std::string_view text) {
  // For example, "a b\0c" is cut to "a b" before encoding and gives "a+b".
  return PercentEncode(text.substr(0, text.find('\0')), TPercentStyle::FormField);
}

std::string BuildFormFields(const xmlDoc* history) {
  std::string out;
  const xmlNode* root = xmlDocGetRootElement(history);
  if (const xmlNode* playing = FirstChildElement(root, "Playing"))
    if (playing->children && playing->children->type == XML_TEXT_NODE) out += "Playing=" + FirstText(playing) + "\r\n";

  int c = 0;
  // c counts the Song elements from 0, so a child "X" of the first song gives the line
  // "Song[0][X]=" followed by its encoded text.
  for (const xmlNode* song = FirstChildElement(root, "Song"); song; song = NextSiblingElement(song, "Song"), ++c) {
    const std::string prefix = "Song[" + std::to_string(c) + "][";
    for (const xmlNode* field = FirstChildElement(song); field; field = NextSiblingElement(field)) {
      const std::string name = Utf8(field->name);
      if (name != "Image") {
        out += prefix + name + "]=" + FormEncode(FirstText(field)) + "\r\n";
      } else if (const xmlNode* data = FirstCData(FirstChildElement(field, "Data"))) {
        out += prefix + "Image]=" + FormEncode(Utf8(data->content)) + "\r\n";
      }
    }
    xmlChar* fileName = xmlGetProp(song, BAD_CAST "Filename");
    // A missing attribute gives a null from xmlGetProp, which Utf8 turns into an empty value, so
    // this line is always written.
    out += prefix + "Filename]=" + Utf8ToAnsi(Utf8(fileName)) + "\r\n";
    xmlFree(fileName);
  }
  return out;
}

}  // namespace sonvira
