/*
 * Locates, creates and reads the XML options file. CreateDefaultOptions builds a document with an
 * empty Connections element and an Options element that holds a default for each global option,
 * then writes it. LoadOptions parses the file and copies each Options child that is present into
 * TWatcherOptions, with texts converted from UTF-8 to the 8-bit code page and booleans and numbers
 * converted through OptionText. Each Read helper looks only at the first child element with the
 * name and leaves the option unchanged when there is none.
 */
#include "options/OptionsFile.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "lib/xml/Xml.h"
#include "logging/Logging.h"
#include "options/OptionText.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/HostPaths.h"

namespace sonvira {

namespace {

// Element texts are UTF-8; options are 8-bit code page texts.
std::string OptionText(const xmlNode* element) { return Utf8ToAnsi(TextContent(element)); }

void ReadText(const xmlNode* parent, std::string_view name, std::string& option) {
  // An element that is present but empty still overwrites the option with an empty text.
  if (const xmlNode* element = FirstChildElement(parent, name)) option = OptionText(element);
}

void ReportUnreadable(std::string_view name, const std::string& text, std::string_view kind, const std::string& kept) {
  LogError("Options file: \"" + std::string(name) + "\" holds \"" + text + "\", which is not " + std::string(kind) +
           "; keeping " + kept);
}

void ReadBoolean(const xmlNode* parent, std::string_view name, bool& option) {
  const xmlNode* element = FirstChildElement(parent, name);
  if (!element) return;
  const std::string text = OptionText(element);
  // On a bad text the log names the element, its text and the value kept; for example, "enabled"
  // holding "yes" keeps the earlier true or false.
  if (const std::optional<bool> value = BooleanFromText(text))
    option = *value;
  else
    ReportUnreadable(name, text, "a boolean value", option ? "true" : "false");
}

// An empty text reads as `whenEmpty` where there is one.
void ReadInteger(const xmlNode* parent, std::string_view name, std::int32_t& option,
                 std::optional<std::int32_t> whenEmpty = std::nullopt) {
  const xmlNode* element = FirstChildElement(parent, name);
  if (!element) return;
  const std::string text = OptionText(element);
  // Without whenEmpty, an empty text fails IntegerFromText and is logged, so an empty "updatetime"
  // keeps its value while an empty proxy "port" becomes 0.
  if (text.empty() && whenEmpty)
    option = *whenEmpty;
  else if (const std::optional<std::int32_t> value = IntegerFromText(text))
    option = *value;
  else
    ReportUnreadable(name, text, "a whole number", std::to_string(option));
}

// What a watcher does without a usable file: icon on, plug-in off, the rest as it was.
void FallBack(TWatcherOptions& options) {
  options.SVShowIcon = true;
  options.SVEnabled = false;
}

}  // namespace

std::string OptionsFileName() {
  constexpr std::string_view kHost = "winamp.exe";
  // ends_with compares case-sensitively, so a host path that ends in any other spelling falls back
  // to the bare name in the current folder.
  if (!HostExecutablePath().ends_with(kHost)) return "sonvira.xml";
  return HostFolder() + "Plugins\\Sonvira\\config\\sonvira.xml";
}

std::string DtdFileName() { return HostFolder() + "Plugins\\Sonvira\\dtd\\sonvira.dtd"; }

void CreateDefaultOptions() {
  TXmlDocument document(xmlNewDoc(BAD_CAST "1.0"));
  // Each libxml2 creation step returns null or zero when it fails, and that is reported as a
  // TXmlError for the caller to log.
  if (!document) throw TXmlError("Cannot create the default options: out of memory");
  if (!xmlCreateIntSubset(document.get(), BAD_CAST "Sonvira", BAD_CAST kOptionsPublicId, BAD_CAST kOptionsSystemId))
    throw TXmlError("Cannot create the default options: out of memory");
  xmlNode* root = xmlNewDocNode(document.get(), nullptr, BAD_CAST "Sonvira", nullptr);
  if (!root) throw TXmlError("Cannot create the default options: out of memory");
  xmlDocSetRootElement(document.get(), root);

  AddTextChild(root, "Connections", "");
  xmlNode* options = AddTextChild(root, "Options", "");
  AddTextChild(options, "errors", "true");
  AddTextChild(options, "icon", "true");
  AddTextChild(options, "dialog", "true");
  AddTextChild(options, "enabled", "true");
  AddTextChild(options, "updatetime", "5");
  AddTextChild(options, "image", "small");
  AddTextChild(options, "amazon_id", "");
  xmlNode* proxy = AddTextChild(options, "proxy", "");
  for (const char* name : {"address", "username", "password", "port"}) AddTextChild(proxy, name, "");

  // The installed layout has the folder; a copy of the plug-in without it still starts.
  const std::string fileName = OptionsFileName();
  const auto slash = fileName.find_last_of('\\');
  // The bare file name has no backslash, so nothing is created for it; otherwise the folder is
  // created only when it is missing.
  if (slash != std::string::npos && !FolderExists(fileName.substr(0, slash)))
    CreateFolders(fileName.substr(0, slash));
  WriteXmlFile(document.get(), fileName);
}

void LoadOptions(TWatcherOptions& options) {
  const std::string fileName = OptionsFileName();
  // FallBack changes only the icon and enabled flags; every other option keeps the value the
  // caller passed in.
  if (!FileExists(fileName)) return FallBack(options);
  TXmlDocument document;
  try {
    document = ReadXmlFile(fileName);
  } catch (const TXmlError& error) {
    LogError(std::string("Cannot read the options: ") + error.what());
    return FallBack(options);
  }
  const xmlNode* element = FirstChildElement(xmlDocGetRootElement(document.get()), "Options");
  if (!element) return FallBack(options);

  ReadText(element, "amazon_id", options.amazon_id);
  ReadText(element, "image", options.image_size);
  ReadBoolean(element, "enabled", options.SVEnabled);
  ReadBoolean(element, "icon", options.SVShowIcon);
  ReadBoolean(element, "dialog", options.SVShowDialog);
  ReadInteger(element, "updatetime", options.UpdateTime);
  // The four proxy options are read only when a "proxy" child exists; otherwise all of them keep
  // their values.
  if (const xmlNode* proxy = FirstChildElement(element, "proxy")) {
    ReadText(proxy, "address", options.SVProxyAddress);
    ReadInteger(proxy, "port", options.SVProxyPort, 0);
    ReadText(proxy, "username", options.SVProxyUsername);
    ReadText(proxy, "password", options.SVProxyPassword);
  }
  // Unlike the others, an absent "retry" switches retries off: files from before it had none.
  options.RetrySeconds = 0;
  ReadInteger(element, "retry", options.RetrySeconds);
}

}  // namespace sonvira
