#pragma once
// The song history every connection keeps and every output builder reads: the root SVSongs
// holding at most one Playing element (the last play state), then the Song elements, newest
// first. Texts in it are XmlEscape'd; pictures are base64 in CDATA sections.
#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/xml/Xml.h"
#include "songinfo/SongInfo.h"

namespace sonvira {

inline constexpr char kSongHistoryRoot[] = "SVSongs";
// Three slashes after the dash, as published.
inline constexpr char kSongHistoryPublicId[] = "-///Sonvira//DTD SVSongs 2.0//EN";
inline constexpr char kSongHistorySystemId[] = "http://sonvira.org/dtd/svsongs.dtd";

// The document type declaration and an empty root.
TXmlDocument NewSongHistory();
// Whether the document's root is SVSongs.
bool IsSongHistory(const xmlDoc* document);
// Drops the white space a pretty-printed file has between the elements of the root, the songs
// and their pictures (left in, it would pile up with every song added and trimmed), and gives
// back the empty texts that saving turned into empty elements.
void RemoveLayoutWhiteSpace(xmlDoc* history);

// Whole seconds as h:m:s, each at least two digits ("00:03:45", "100:00:00"); "N/A" for a
// negative time (the player's -1, "not known").
std::string FormatDuration(std::int32_t seconds);

// An element `name` with one text child, the XmlEscape of `value` (code page text), appended to
// `parent`. The text child is made for an empty value too.
xmlNode* AddTextElement(xmlNode* parent, std::string_view name, const std::string& value);
// An Image element with ContentType, ImageType, Description and Data (base64 in CDATA).
xmlNode* AddImageElement(xmlNode* parent, const TWAImage& image);
// The Song element of `song`, not yet linked into the document.
xmlNode* NewSongElement(xmlDoc* history, const TSongInfo& song);

// Puts the song in front of the other songs (behind Playing).
void InsertSong(xmlDoc* history, const TSongInfo& song);
// Removes the oldest songs until at most `length` remain.
void TrimSongs(xmlDoc* history, std::int32_t length);
// Replaces Playing by one holding `playState`; answers the old one's text (empty when there
// was none).
std::string ReplacePlaying(xmlDoc* history, std::int32_t playState);

}  // namespace sonvira
