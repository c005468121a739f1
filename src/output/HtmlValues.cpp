/*
 * Builds the template engine's lookup table from the history document and answers lookups against
 * it. BuildValues walks every Song element in document order and gives each song a vector of name
 * and value pairs whose names carry no song number. Find splits a requested name into a base and a
 * trailing song number by trying each suffix of its digits. Pure ASCII texts are viewed in place
 * in the document, while converted values and composed image names live in kept_, so every view
 * stays valid as the table grows.
 */
#include "output/HtmlValues.h"

#include <algorithm>
#include <array>

#include "lib/xml/Xml.h"
#include "platform/CodePage.h"

namespace sonvira {

namespace {

// Folds only ASCII A to Z; bytes above 0x7F compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// A null text, as of an element or attribute without content, becomes an empty view.
std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Pure ASCII reads the same in UTF-8 and the 8-bit code page, so such text needs neither
// conversion nor a copy.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every element named Song, in document order.
template <class Visit>
void ForEachSong(const xmlNode* node, Visit&& visit) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (View(node->name) == "Song") visit(node);
    // Children are searched after the node and before its next sibling, which gives document
    // order; a Song nested in a Song is visited as well.
    ForEachSong(node->children, visit);
  }
}

}  // namespace

// The returned view points into the deque's element, which later emplace_back calls leave in
// place.
std::string_view THtmlValues::Keep(std::string text) { return kept_.emplace_back(std::move(text)); }

const std::string_view* THtmlValues::FindInSong(std::size_t number, std::string_view name) const {
  // Song numbers start at 1, so song 1 is songs_[0]; zero or a number past the last song finds
  // nothing.
  if (number == 0 || number > songs_.size()) return nullptr;
  for (const TLine& line : songs_[number - 1])
    if (SameName(line.first, name)) return &line.second;
  return nullptr;
}

const std::string_view* THtmlValues::Find(std::string_view name) const {
  // Playing is tried first and only when the history had a Playing text.
  if (playing_ && SameName(name, "Playing")) return &*playing_;
  // A name is a line's name followed by its song's number; of the ways to read the digits at
  // its end as that number, the smaller number's song came first.
  std::size_t digits = 0;
  while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9')
    ++digits;
  // Shorter suffixes come first. For "Title12", length 1 tries song 2's line "Title1", then length
  // 2 tries song 12's line "Title".
  for (std::size_t length = 1; length <= digits; ++length) {
    const std::string_view number = name.substr(name.size() - length);
    // A suffix starting with zero is no song number, so song 0 is never asked for; "Track10" skips
    // "0" and tries song 10's "Track".
    if (number.front() == '0') continue;
    if (length > 9) break;  // more songs than any history holds
    std::size_t value = 0;
    for (const char c : number) value = value * 10 + static_cast<std::size_t>(c - '0');
    // The base is the name with the suffix removed.
    if (const std::string_view* found = FindInSong(value, name.substr(0, name.size() - length))) return found;
  }
  return nullptr;
}

// Only leading bytes up to the space, that is blanks and control characters, are trimmed.
const std::string_view* THtmlValues::FindForSong(std::string_view tag, int number) const {
  while (!tag.empty() && static_cast<unsigned char>(tag.front()) <= ' ') tag.remove_prefix(1);
  // The key ends with the number, so nothing is trimmed at its end; and when neither the tag nor
  // any line's name ends with a digit, the number is read only one way.
  if (!digitAtNameEnd_ && (tag.empty() || !IsDigit(tag.back())) && number > 0)
    return FindInSong(static_cast<std::size_t>(number), tag);
  // When a name or the tag ends with a digit, the joined key can be split more than one way; tag
  // "Track1" and number 2 give "Track12", which song 2's "Track1" or song 12's "Track" may answer.
  const std::string key = std::string(tag) + std::to_string(number);
  return Find(key);
}

THtmlValues BuildValues(const xmlDoc* history) {
  THtmlValues values;
  // Texts of the history are UTF-8; the page is in the 8-bit code page.
  const auto text = [&values](const xmlChar* utf8) {
    const std::string_view view = View(utf8);
    return IsAscii(view) ? view : values.Keep(Utf8ToAnsi(view));
  };
  // Only a text node as the first child counts; an element starting with any other node yields an
  // empty value.
  const auto firstText = [&](const xmlNode* element) {
    const xmlNode* child = element->children;
    return child && child->type == XML_TEXT_NODE ? text(child->content) : std::string_view();
  };

  const xmlNode* root = xmlDocGetRootElement(history);
  // Without a text first child, playing_ stays empty and Find never answers "Playing".
  if (const xmlNode* playing = FirstChildElement(root, "Playing"))
    if (playing->children && playing->children->type == XML_TEXT_NODE) values.playing_ = firstText(playing);

  // "Image_k.ContentType" and the like, made once for each k.
  std::vector<std::array<std::string_view, 4>> imageNames;
  const auto imageName = [&](std::size_t k, std::size_t part) {
    static constexpr const char* kParts[] = {"ContentType", "ImageType", "Description", "Data"};
    // Names for image k are composed the first time any song reaches k images, and every later
    // song shares them.
    while (imageNames.size() < k) {
      const std::string prefix = "Image_" + std::to_string(imageNames.size() + 1) + ".";
      auto& names = imageNames.emplace_back();
      for (std::size_t i = 0; i < 4; ++i) names[i] = values.Keep(prefix + kParts[i]);
    }
    return imageNames[k - 1][part];
  };

  ForEachSong(root, [&](const xmlNode* song) {
    // Every Song adds its vector, even without fields, so song n stays at index n - 1 in the order
    // CountSongs counts.
    auto& lines = values.songs_.emplace_back();
    lines.reserve(32);
    const xmlAttr* fileName = xmlHasProp(song, BAD_CAST "Filename");
    const xmlChar* fileNameText = fileName && fileName->children ? fileName->children->content : nullptr;
    // Filename is always a song's first line, with an empty value when the attribute is missing.
    lines.emplace_back("Filename", text(fileNameText));
    std::size_t k = 0;
    for (const xmlNode* field = FirstChildElement(song); field; field = NextSiblingElement(field)) {
      if (View(field->name) != "Image") {
        lines.emplace_back(View(field->name), firstText(field));
        continue;
      }
      // k numbers the song's Image elements from 1 in their order.
      ++k;
      std::size_t part = 0;
      for (const char* name : {"ContentType", "ImageType", "Description"}) {
        if (const xmlNode* child = FirstChildElement(field, name)) lines.emplace_back(imageName(k, part), firstText(child));
        // A missing part adds no line, but part still advances so it stays aligned with kParts.
        ++part;
      }
      // Data counts only when its first child is a CDATA section, and that content is borrowed
      // without code page conversion.
      const xmlNode* data = FirstChildElement(field, "Data");
      if (data && data->children && data->children->type == XML_CDATA_SECTION_NODE)
        lines.emplace_back(imageName(k, 3), View(data->children->content));
    }
  });
  if (values.playing_) values.longest_ = values.playing_->size();
  for (const auto& lines : values.songs_)
    for (const auto& line : lines) {
      // Composed image names end in a letter, so only field names can set this flag.
      if (!line.first.empty() && IsDigit(line.first.back())) values.digitAtNameEnd_ = true;
      values.longest_ = std::max(values.longest_, line.second.size());
    }
  return values;
}

int CountSongs(const xmlDoc* history) {
  int count = 0;
  // The same walk as BuildValues, so the count matches the table built from the same history.
  ForEachSong(xmlDocGetRootElement(history), [&](const xmlNode*) { ++count; });
  return count;
}

}  // namespace sonvira
