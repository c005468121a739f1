/*
 * Builds and edits the song history document with libxml2. InsertSong turns a song record into a
 * Song element through NewSongElement, AddTextElement and AddImageElement, then links it in front
 * of the older songs. TrimSongs cuts songs off the end, and ReplacePlaying swaps the Playing
 * element. InsertBeforeSongs keeps Playing and the newest song ahead of the older Song elements,
 * and RemoveLayoutWhiteSpace brings a document read from a file back to the shape these functions
 * make.
 */
#include "history/SongHistory.h"

#include <vector>

#include "history/XmlText.h"
#include "images/Base64.h"
#include "output/TextEncoders.h"

namespace sonvira {

namespace {

const xmlChar* Chars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

xmlNode* NewElement(xmlDoc* document, std::string_view name) {
  const std::string nameText(name);
  xmlNode* element = xmlNewDocNode(document, nullptr, Chars(nameText), nullptr);
  if (!element) throw TXmlError("Cannot create the element \"" + nameText + "\".");
  return element;
}

xmlNode* Root(const xmlDoc* history) {
  xmlNode* root = xmlDocGetRootElement(history);
  if (!root) throw TXmlError("The song history has no root element.");
  return root;
}

// With no Song yet, the node goes last under the root. That still puts it in front of any song
// added later, because songs always go before the first Song.
void InsertBeforeSongs(xmlNode* root, xmlNode* node) {
  if (xmlNode* first = FirstChildElement(root, "Song"))
    xmlAddPrevSibling(first, node);
  else
    xmlAddChild(root, node);
}

void RemoveNode(xmlNode* node) {
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

void RemoveBlankTexts(xmlNode* element) {
  // The next sibling is taken before the child may be freed, so the walk goes on past a removed
  // node.
  for (xmlNode* child = element->children; child;) {
    xmlNode* next = child->next;
    if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) RemoveNode(child);
    child = next;
  }
}

// An element saved with an empty text reads back without any child; the text is given back so
// that the history is the same document as before it was saved, and saves the same again.
void RestoreEmptyText(xmlNode* element, bool cdata) {
  // Only a wholly childless element gets the empty text; one already holding anything is left
  // alone.
  if (element->children) return;
  xmlNode* empty = cdata ? xmlNewCDataBlock(element->doc, BAD_CAST "", 0) : xmlNewDocText(element->doc, BAD_CAST "");
  if (!empty) throw TXmlError("Cannot restore an empty text.");
  xmlAddChild(element, empty);
}

std::string TwoDigits(std::int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

TXmlDocument NewSongHistory() {
  // The DOCTYPE names SVSongs with its public and system identifiers; a failed document and a
  // failed declaration give the same error.
  TXmlDocument history(xmlNewDoc(BAD_CAST "1.0"));
  if (!history || !xmlCreateIntSubset(history.get(), BAD_CAST kSongHistoryRoot, BAD_CAST kSongHistoryPublicId,
                                      BAD_CAST kSongHistorySystemId))
    throw TXmlError("Cannot create a song history.");
  xmlDocSetRootElement(history.get(), NewElement(history.get(), kSongHistoryRoot));
  return history;
}

bool IsSongHistory(const xmlDoc* document) { return HasName(xmlDocGetRootElement(document), kSongHistoryRoot); }

void RemoveLayoutWhiteSpace(xmlDoc* history) {
  xmlNode* root = Root(history);
  // Blank texts go at three levels: between the root's children, between a song's fields, and
  // between an Image's parts.
  RemoveBlankTexts(root);
  for (xmlNode* song = FirstChildElement(root, "Song"); song; song = NextSiblingElement(song, "Song")) {
    RemoveBlankTexts(song);
    for (xmlNode* field = FirstChildElement(song); field; field = NextSiblingElement(field)) {
      if (!HasName(field, "Image")) {
        // A plain field gets back an empty text node; an Image's parts get one too, with Data
        // getting an empty CDATA section to match what AddImageElement writes.
        RestoreEmptyText(field, false);
        continue;
      }
      RemoveBlankTexts(field);
      for (xmlNode* part = FirstChildElement(field); part; part = NextSiblingElement(part))
        RestoreEmptyText(part, HasName(part, "Data"));
    }
  }
}

std::string FormatDuration(std::int32_t seconds) {
  if (seconds < 0) return "N/A";
  const std::int32_t hours = seconds / 3600;
  // Example: 3725 seconds gives 1 hour, then (3725 - 3600) / 60 = 2 minutes, then 3725 - 3600 -
  // 120 = 5 seconds, so "01:02:05".
  const std::int32_t minutes = (seconds - 3600 * hours) / 60;
  const std::int32_t rest = seconds - 3600 * hours - 60 * minutes;
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(rest);
}

xmlNode* AddTextElement(xmlNode* parent, std::string_view name, const std::string& value) {
  xmlNode* element = NewElement(parent->doc, name);
  // The element is linked before its text is made, so a failed text leaves it in the parent.
  // NewSongElement frees its whole unlinked Song for that case.
  xmlAddChild(parent, element);
  const std::string text = DocumentText(XmlEscape(value));
  xmlNode* textNode = xmlNewDocTextLen(parent->doc, Chars(text), static_cast<int>(text.size()));
  if (!textNode) throw TXmlError("Cannot create the text of \"" + std::string(name) + "\".");
  xmlAddChild(element, textNode);
  return element;
}

xmlNode* AddImageElement(xmlNode* parent, const TWAImage& image) {
  xmlNode* element = NewElement(parent->doc, "Image");
  xmlAddChild(parent, element);
  AddTextElement(element, "ContentType", image.ContentType);
  AddTextElement(element, "ImageType", image.ImageType);
  AddTextElement(element, "Description", image.Description);
  xmlNode* data = NewElement(parent->doc, "Data");
  xmlAddChild(element, data);
  const std::string base64 = Base64Encode(image.Data);
  xmlNode* section = xmlNewCDataBlock(parent->doc, Chars(base64), static_cast<int>(base64.size()));
  if (!section) throw TXmlError("Cannot create the picture data.");
  xmlAddChild(data, section);
  return element;
}

xmlNode* NewSongElement(xmlDoc* history, const TSongInfo& song) {
  xmlNode* element = NewElement(history, "Song");
  // UrlEncode leaves nothing that needs escaping in an attribute.
  xmlNewProp(element, BAD_CAST "Filename", Chars(UrlEncode(song.FileName)));
  const auto number = [](std::int32_t value) { return std::to_string(value); };
  // SongPosition is divided by 1000 unless it is negative, so a negative value reaches
  // FormatDuration unchanged and reads "N/A"; 225000 becomes 225, "00:03:45".
  const std::pair<const char*, std::string> fields[] = {
      {"Album", song.Album},
      {"Title", song.Title},
      {"Artist", song.Artist},
      {"Track", song.Track},
      {"Year", song.Year},
      {"Genre", song.Genre},
      {"Comment", song.Comment},
      {"ImageUrl", song.ImageUrl},
      {"Bitrate", number(song.Bitrate)},
      {"SongLength", FormatDuration(song.SongLength)},
      {"PlaylistIndex", number(song.PlaylistIndex)},
      {"SongPosition", FormatDuration(song.SongPosition < 0 ? song.SongPosition : song.SongPosition / 1000)},
      {"ImageCount", number(song.ImageCount())},
      {"Rating", number(song.Rating)},
      {"Composer", song.Composer},
      {"StartTime", song.StartTime},
      {"Encoder", song.Encoder},
      {"Link", song.Link},
      {"Size", song.Size},
      {"Copyright", song.Copyright},
      {"Language", song.Language},
  };
  // The Song is not in the document yet, so a failure while filling it frees the Song with every
  // child added so far, and then the error goes on.
  try {
    for (const auto& [name, value] : fields) AddTextElement(element, name, value);
    for (const TWAImage& image : song.Images) AddImageElement(element, image);
  } catch (...) {
    xmlFreeNode(element);
    throw;
  }
  return element;
}

void InsertSong(xmlDoc* history, const TSongInfo& song) {
  xmlNode* root = Root(history);
  xmlNode* element = NewSongElement(history, song);
  // The new song goes before the first Song and so after Playing, which keeps the songs newest
  // first.
  InsertBeforeSongs(root, element);
}

void TrimSongs(xmlDoc* history, std::int32_t length) {
  std::vector<xmlNode*> songs;
  for (xmlNode* song = FirstChildElement(Root(history), "Song"); song; song = NextSiblingElement(song, "Song"))
    songs.push_back(song);
  // A length of zero or less keeps no song. The oldest songs are at the end, so with five songs
  // and a length of 2 the last three are removed, last one first.
  const std::size_t keep = length > 0 ? static_cast<std::size_t>(length) : 0;
  while (songs.size() > keep) {
    RemoveNode(songs.back());
    songs.pop_back();
  }
}

std::string ReplacePlaying(xmlDoc* history, std::int32_t playState) {
  xmlNode* root = Root(history);
  std::string old;
  if (xmlNode* playing = FirstChildElement(root, "Playing")) {
    // Only the first child's value is read: the text this function wrote, or empty when the old
    // Playing had no child.
    old = NodeValue(playing->children);
    RemoveNode(playing);
  }
  xmlNode* playing = NewElement(history, "Playing");
  InsertBeforeSongs(root, playing);
  const std::string state = std::to_string(playState);
  xmlAddChild(playing, xmlNewDocText(history, Chars(state)));
  return old;
}

}  // namespace sonvira
