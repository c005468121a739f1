#include "output/HtmlValues.h"

#include <cstdint>

#include "lib/xml/Xml.h"
#include "platform/CodePage.h"

namespace sonvira {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Utf8(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// The text of the element's first child when that is a text node, else empty.
std::string FirstText(const xmlNode* element) {
  const xmlNode* child = element->children;
  return child && child->type == XML_TEXT_NODE ? Utf8ToAnsi(Utf8(child->content)) : std::string();
}

std::string Name(const xmlNode* element) { return Utf8(element->name); }

// Every element named Song, in document order.
template <class Visit>
void ForEachSong(const xmlNode* node, Visit&& visit) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (Name(node) == "Song") visit(node);
    ForEachSong(node->children, visit);
  }
}

}  // namespace

std::size_t THtmlValues::TNameHash::operator()(std::string_view name) const noexcept {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
  return static_cast<std::size_t>(hash);
}

bool THtmlValues::TNameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

void THtmlValues::Add(std::string name, std::string value) { values_.try_emplace(std::move(name), std::move(value)); }

const std::string* THtmlValues::Find(std::string_view name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

void THtmlValues::Clear() { values_.clear(); }

THtmlValues BuildValues(const xmlDoc* history) {
  THtmlValues values;
  const xmlNode* root = xmlDocGetRootElement(history);
  if (const xmlNode* playing = FirstChildElement(root, "Playing"))
    if (playing->children && playing->children->type == XML_TEXT_NODE) values.Add("Playing", FirstText(playing));

  int n = 0;
  ForEachSong(root, [&](const xmlNode* song) {
    const std::string number = std::to_string(++n);
    xmlChar* fileName = xmlGetProp(song, BAD_CAST "Filename");
    values.Add("Filename" + number, Utf8ToAnsi(Utf8(fileName)));
    xmlFree(fileName);
    int k = 0;
    for (const xmlNode* field = FirstChildElement(song); field; field = NextSiblingElement(field)) {
      if (Name(field) != "Image") {
        values.Add(Name(field) + number, FirstText(field));
        continue;
      }
      const std::string prefix = "Image_" + std::to_string(++k) + ".";
      for (const char* part : {"ContentType", "ImageType", "Description"})
        if (const xmlNode* child = FirstChildElement(field, part)) values.Add(prefix + part + number, FirstText(child));
      const xmlNode* data = FirstChildElement(field, "Data");
      if (data && data->children && data->children->type == XML_CDATA_SECTION_NODE)
        values.Add(prefix + "Data" + number, Utf8(data->children->content));
    }
  });
  return values;
}

int CountSongs(const xmlDoc* history) {
  int count = 0;
  ForEachSong(xmlDocGetRootElement(history), [&](const xmlNode*) { ++count; });
  return count;
}

}  // namespace sonvira
