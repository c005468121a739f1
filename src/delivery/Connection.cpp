/*
 * Runs one delivery target, which holds a private copy of its config element, a song history XML
 * document, a creator that turns the history into output, and a transferrer that sends that
 * output. LoadConfig or LoadForTrial must come first. ReadSettings fixes the name, history file
 * name, creator, transferrer, history length and update frequency; then the history is read or
 * made new and handed to the creator. After that, AddSong inserts and trims the accepted songs and
 * counts them, IsUpdateDue compares that count with the frequency, and Transfer resets the count
 * and sends the creator's output. SetStatus records the play state and rebuilds the output without
 * sending it.
 */
#include "delivery/Connection.h"

#include <string_view>

#include "delivery/ConnectionSettings.h"
#include "history/SongHistory.h"
#include "history/XmlText.h"
#include "logging/Logging.h"
#include "logging/PasswordMask.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/HostPaths.h"
#include "platform/Shell.h"

namespace sonvira {

namespace {

constexpr std::int32_t kDefaultHistoryLength = 10;
constexpr std::int32_t kDefaultUpdateFrequency = 1;

// Lower case of the letters the 8-bit Windows code pages hold (Latin, Greek, Cyrillic).
char16_t LowerLetter(char16_t c) {
  // ASCII A to Z move up by 0x20; every other character below 0x80 is kept.
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
  // Latin-1 À to Þ except × (0xD7), the Greek capitals except the unused 0x3A2, and Cyrillic А to
  // Я all lie 0x20 below their small letters: É 0xC9 gives 0xE9.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    return static_cast<char16_t>(c + 0x20);
  // Ѐ to Џ lie 0x50 below theirs: Ё 0x401 gives 0x451.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  // In these Latin Extended-A ranges, capitals sit at even code points with their small letter
  // next: 0x100 gives 0x101, and odd ones are kept.
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return c % 2 == 0 ? static_cast<char16_t>(c + 1) : c;
  // Here the capitals are at odd code points instead: 0x139 gives 0x13A.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? static_cast<char16_t>(c + 1) : c;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return u'i';
  // Ά 0x386 gives 0x3AC, and Ό 0x38C gives 0x3CC.
  if (c == 0x386 || c == 0x38C) return static_cast<char16_t>(c + (c == 0x386 ? 0x26 : 0x40));
  // Έ, Ή and Ί give 0x3AD to 0x3AF.
  if (c >= 0x388 && c <= 0x38A) return static_cast<char16_t>(c + 0x25);
  // Ύ and Ώ give 0x3CD and 0x3CE.
  if (c == 0x38E || c == 0x38F) return static_cast<char16_t>(c + 0x3F);
  if (c == 0x490) return 0x491;
  return c;
}

// Converts from the ANSI code page to UTF-16, lowers each unit, and converts back; it is used to
// compare a song's extension with the config.
std::string AnsiLowerCase(const std::string& text) {
  std::u16string wide = AnsiToUtf16(text);
  for (char16_t& c : wide) c = LowerLetter(c);
  return Utf16ToAnsi(wide);
}

// The texts of the element in document order, as UTF-8: the name shows in the menu, the log
// and a file name, so the password's text is left out and an address's password masked.
void AppendNameTexts(const xmlNode* element, std::string& texts) {
  // Descends through child elements and skips any element named password along with everything
  // inside it; text and CDATA nodes are appended with address passwords masked.
  for (const xmlNode* child = element->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && !HasName(child, "password"))
      AppendNameTexts(child, texts);
    else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
      texts += MaskAddressPassword(TextContent(child));
  }
}

// The fallback name becomes a file name, so the element's text loses what no name or Windows
// file name may hold, and the line breaks and indentation of a pretty-printed file.
std::string DefaultName(const xmlNode* connection) {
  constexpr std::string_view kRefused = "\\/:*?\"<>|;=+[]'";
  std::string texts;
  AppendNameTexts(connection, texts);
  std::string text;
  bool space = false;
  for (const char c : Utf8ToAnsi(texts)) {
    // A run of control characters and spaces becomes a single space between kept characters, and
    // leading or trailing runs leave none: texts "\n  Local Save\n  x.xml\n" give "ConnectionLocal
    // Save x.xml".
    if (static_cast<unsigned char>(c) <= 0x20) {
      space = !text.empty();
    } else if (kRefused.find(c) == std::string_view::npos) {
      if (space) text += ' ';
      text += c;
      space = false;
    }
  }
  return "Connection" + text;
}

// The history file's name in the connections folder: a name may hold what a file name may not
// ("..\x", "a/b"), and its file must stay in that folder whatever the name says.
std::string HistoryFileTitle(const std::string& name) {
  // Drops control bytes and the characters a Windows file name refuses, so "..\x" becomes "..x"
  // and "a/b" becomes "ab", and no separator can lead out of the folder.
  constexpr std::string_view kRefused = "\\/:*?\"<>|";
  std::string title;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && kRefused.find(c) == std::string_view::npos) title += c;
  // A title that is empty or made only of dots and spaces gets the prefix, so ".." becomes
  // "Connection.." and never names a folder.
  return title.find_first_not_of(". ") == std::string::npos ? "Connection" + title : title;
}

// "<file>: message" from the XML reader reads better without the file name repeated.
std::string WithoutFileName(const std::string& message, const std::string& fileName) {
  const std::string prefix = fileName + ": ";
  // rfind with position 0 tests only whether the message starts with the prefix.
  return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

// <file>.bad, or <file>.bad.1, .2, ... when that is taken.
std::string FreeBadName(const std::string& fileName) {
  std::string candidate = fileName + ".bad";
  // The first free name wins: .bad, then .bad.1, .bad.2, and so on.
  for (int number = 1; FileExists(candidate); ++number) candidate = fileName + ".bad." + std::to_string(number);
  return candidate;
}

}  // namespace

std::string HistoryFileNameOf(const std::string& name) {
  return HostFolder() + "Plugins\\Sonvira\\connections\\" + HistoryFileTitle(name) + ".xml";
}

// The config document stays empty until ReadSettings replaces it.
TConnection::TConnection(TConnectionParts parts)
    : parts_(std::move(parts)), configDocument_(xmlNewDoc(BAD_CAST "1.0")) {}

TConnection::~TConnection() = default;

// Settings come first: the history file name follows from the name, and the creator must exist
// before LoadHistory hands it the document.
void TConnection::LoadConfig(const xmlNode* connection) {
  ReadSettings(connection);
  LoadHistory(historyFileName_);
}

// Unlike LoadHistory, this never moves, creates or saves a file. A history file that is missing,
// unreadable or not a history is ignored, and a one-song history holding the sample is made in
// memory instead.
void TConnection::LoadForTrial(const xmlNode* connection, const TSongInfo& sample) {
  ReadSettings(connection);
  try {
    TXmlDocument history = ReadXmlFile(historyFileName_);
    if (IsSongHistory(history.get())) {
      RemoveLayoutWhiteSpace(history.get());
      historyDocument_ = std::move(history);
    }
  } catch (const TXmlError&) {
    // No history to show yet: the sample song stands in.
  }
  if (!historyDocument_) {
    historyDocument_ = NewSongHistory();
    InsertSong(historyDocument_.get(), sample);
  }
  if (creator_) creator_->SetDocument(historyDocument_.get());
}

TDeliveryResult TConnection::BuildAndDeliver() {
  if (creator_) creator_->Build();
  return Redeliver();
}

void TConnection::ReadSettings(const xmlNode* connection) {
  // A fresh document on every call, so a reload drops the previous copy; the recursive copy keeps
  // the settings independent of the caller's document.
  configDocument_.reset(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* copy = configDocument_ ? xmlDocCopyNode(const_cast<xmlNode*>(connection), configDocument_.get(), 1)
                                  : nullptr;
  if (!copy) throw TXmlError("Cannot copy the connection settings.");
  xmlDocSetRootElement(configDocument_.get(), copy);

  const auto name = SettingText(configDocument_.get(), "name");
  if (name && !name->empty()) {
    name_ = *name;
    LogDebug("Adding config node for " + name_);
  } else {
    // Built from the caller's element, which holds the same content as the copy.
    name_ = DefaultName(connection);
    Shell().MessageBox("Config error", "Missing name in config.\r\nUsing default name.", mb::Ok);
  }
  historyFileName_ = HistoryFileNameOf(name_);

  // The creator and transferrer are chosen before any history is loaded, so that LoadHistory can
  // hand the document on.
  ChooseBuilderAndTransferrer();

  const auto history = SettingText(configDocument_.get(), "history");
  const auto length = history ? DecimalValue(*history) : std::nullopt;
  if (length) {
    // A negative length could never be reached by trimming; it is read like 0.
    historyLength_ = *length > 0 ? *length : kDefaultHistoryLength;
  } else {
    Message("Missing song history in config.\r\nUse default 10.");
    historyLength_ = kDefaultHistoryLength;
  }

  const auto frequency = SettingText(configDocument_.get(), "frequency");
  const auto every = frequency ? DecimalValue(*frequency) : std::nullopt;
  if (every) {
    // With 3, IsUpdateDue turns true once three songs have been accepted since the last Transfer.
    updateFrequency_ = *every;  // 0 and below: every pass delivers
  } else {
    Message("Missing update frequency in config.\r\nUse default 1.");
    updateFrequency_ = kDefaultUpdateFrequency;
  }
}

void TConnection::ChooseBuilderAndTransferrer() {
  // Both are cleared first, so a missing or unknown method leaves neither: Redeliver then reports
  // NothingSent, and building is skipped.
  creator_.reset();
  transferrer_.reset();
  const xmlNode* settings = xmlDocGetRootElement(configDocument_.get());
  const auto method = SettingText(configDocument_.get(), "method");
  if (!method) {
    LogError(name_ + ": no delivery method in config; nothing will be delivered");
    return;
  }
  if (*method == "HTTP Post") {
    creator_ = parts_.MakeInfoCreator(TCreatorKind::Http, {});
    transferrer_ = parts_.MakeTransferrer(TTransferrerKind::Http);
  } else if (*method == "Local Save" || *method == "FTP") {
    const bool ftp = *method == "FTP";
    const xmlNode* file = FirstChildElement(settings, "file");
    const auto format = AttributeValue(file, "format");
    if (!format) LogError(name_ + ": no output format in config; the history is delivered as XML");
    // A missing format compares unequal to "html", so that case falls to XML.
    if (format == "html") {
      const auto templateName = ChildText(file, "template");
      creator_ = parts_.MakeInfoCreator(TCreatorKind::Html,
                                        templateName && !templateName->empty() ? *templateName : "template.html");
    } else {
      // FTP never sends the stylesheet instruction; an xsl element that is missing or empty means none.
      const bool readStylesheet = !ftp && file && file->children;
      creator_ = parts_.MakeInfoCreator(TCreatorKind::Xml,
                                        readStylesheet ? ChildText(file, "xsl").value_or("") : std::string());
    }
    transferrer_ = parts_.MakeTransferrer(ftp ? TTransferrerKind::Ftp : TTransferrerKind::Local);
  } else {
    LogError(name_ + ": unknown delivery method \"" + *method + "\" in config; nothing will be delivered");
    return;
  }
  // Reached only when both parts were made; the transferrer reads its own settings from the whole
  // config copy.
  transferrer_->SetSettings(configDocument_.get());
}

void TConnection::Message(const std::string& text) const {
  if (OnMessage) OnMessage(text);
}

// On success, the read history replaces the current one and reaches the creator, and nothing is
// saved. Otherwise a new empty history takes its place, reaches the creator, and is saved under
// the file name.
void TConnection::LoadHistory(const std::string& fileName) {
  historyFileName_ = fileName;
  std::string problem;
  if (FileExists(fileName)) {
    try {
      TXmlDocument history = ReadXmlFile(fileName);
      // A well-formed file with some other root counts as unreadable too, so it is also kept
      // aside.
      if (!IsSongHistory(history.get()))
        throw TXmlError("the root element is not " + std::string(kSongHistoryRoot));
      RemoveLayoutWhiteSpace(history.get());
      historyDocument_ = std::move(history);
      if (creator_) creator_->SetDocument(historyDocument_.get());
      return;
    } catch (const TXmlError& error) {
      // The message goes into the log line without repeating the file name.
      problem = WithoutFileName(error.what(), fileName);
    }
  }

  historyDocument_ = NewSongHistory();
  if (creator_) creator_->SetDocument(historyDocument_.get());
  std::string line = name_ + ": created song history file " + fileName;
  if (!problem.empty()) {
    // Kept aside before the empty history takes its place, so that nothing is lost.
    const std::string bad = FreeBadName(fileName);
    // A failed move throws before SaveHistory runs, so the unreadable file is never overwritten.
    if (!MoveFileTo(fileName, bad, false))
      throw TXmlError(name_ + ": cannot keep the unreadable song history file " + fileName + " as " + bad + ". " +
                      LastFileError());
    line += "; the unreadable one is kept as " + bad + " (" + problem + ")";
  }
  LogInfo(line);
  SaveHistory();
}

// The first element whose name equals the lowered extension decides, and only a first child whose
// value is "true" accepts. Names are compared exactly, so only lower-case names can match. Without
// a match, the last element named other decides, and without one the answer is false.
bool TConnection::AcceptsExtension(const std::string& extension) const {
  const std::string lowered = AnsiLowerCase(extension);
  const xmlNode* extensions = FirstChildElement(xmlDocGetRootElement(configDocument_.get()), "extensions");
  const xmlNode* other = nullptr;
  // From the first extension element on, every sibling element counts, whatever its name.
  for (const xmlNode* entry = FirstChildElement(extensions, "extension"); entry; entry = entry->next) {
    if (entry->type != XML_ELEMENT_NODE) continue;
    const auto name = AttributeValue(entry, "name");
    // An element without a name ends the search with false, even when an other entry came before
    // it.
    if (!name) return false;
    if (*name == lowered) return entry->children && NodeValue(entry->children) == "true";
    if (*name == "other") other = entry;
  }
  return other && other->children && other->children->type == XML_TEXT_NODE && NodeValue(other->children) == "true";
}

void TConnection::AddSong(const TSongInfo* song) {
  if (!song) return;
  const auto dot = song->FileName.rfind('.');
  // The extension is what follows the last dot, so "x.MP3" is checked as "mp3", and a name without
  // a dot is checked as an empty extension.
  if (!AcceptsExtension(dot == std::string::npos ? std::string() : song->FileName.substr(dot + 1))) return;
  // Counts the songs accepted since the last Transfer, for IsUpdateDue.
  ++songCounter_;
  LogInfo(name_ + " accepted " + song->FileName);
  InsertSong(historyDocument_.get(), *song);
  // Trimmed right after inserting, so the history is kept to historyLength_ songs.
  TrimSongs(historyDocument_.get(), historyLength_);
}

bool TConnection::SetStatus(std::int32_t playState) {
  const std::string state = std::to_string(playState);
  const std::string old = ReplacePlaying(historyDocument_.get(), playState);
  LogDebug("Status changed to: " + state);
  if (creator_) creator_->Build();
  LogDebug(name_ + " oldStatus: " + old);
  LogDebug(name_ + " newStatus: " + state);
  // True when the state changed. An old value that is not a number counts as -1: going from "1" to
  // 0 gives true.
  return DecimalValue(old).value_or(-1) != playState;
}

bool TConnection::IsUpdateDue() const {
  LogDebug(name_ + " update frequency: " + std::to_string(updateFrequency_));
  LogDebug(name_ + " song counter: " + std::to_string(songCounter_));
  return songCounter_ >= updateFrequency_;
}

TDeliveryResult TConnection::Redeliver() {
  // Sends the current output without building it again; with no creator, an empty text is sent.
  // The static empty string keeps the reference valid.
  if (!transferrer_) return {TDeliveryResult::TState::NothingSent, {}};
  static const std::string kNothing;
  return transferrer_->TransferContent(creator_ ? creator_->Output() : kNothing);
}

TDeliveryResult TConnection::Transfer() {
  LogDebug(name_ + " transferring...");
  // Reset before sending, so a failed delivery still starts a new count.
  songCounter_ = 0;
  const TDeliveryResult result = Redeliver();
  // The transferrer's own failure line says neither which connection failed nor why.
  if (result.Failed()) LogDebug(name_ + ": delivery failed: " + result.Reason);
  LogDebug(name_ + " transferred");
  return result;
}


// Writes the whole history document over the connection's history file.
void TConnection::SaveHistory() { WriteXmlFile(historyDocument_.get(), historyFileName_); }

}  // namespace sonvira
