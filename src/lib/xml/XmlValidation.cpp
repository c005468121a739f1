#include "lib/xml/XmlValidation.h"

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <mutex>

#include "io/WholeFile.h"

namespace sonvira {

namespace {

void InitXmlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

std::string Trimmed(const char* text) {
  std::string result = text ? text : "";
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
    result.pop_back();
  return result;
}

// Takes this thread's libxml2 errors for its lifetime (libxml2 keeps the structured handler per
// thread), so that nothing reaches stderr and the failing node comes with each error.
class TThreadErrorCatcher {
 public:
  explicit TThreadErrorCatcher(std::function<void(const xmlError&)> onError)
      : onError_(std::move(onError)), savedHandler_(xmlStructuredError), savedContext_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(this, &TThreadErrorCatcher::Receive);
  }
  ~TThreadErrorCatcher() { xmlSetStructuredErrorFunc(savedContext_, savedHandler_); }
  TThreadErrorCatcher(const TThreadErrorCatcher&) = delete;
  TThreadErrorCatcher& operator=(const TThreadErrorCatcher&) = delete;

 private:
  static void XMLCALL Receive(void* context, xmlErrorPtr error) {
    if (error) static_cast<TThreadErrorCatcher*>(context)->onError_(*error);
  }

  std::function<void(const xmlError&)> onError_;
  xmlStructuredErrorFunc savedHandler_;
  void* savedContext_;
};

struct TValidContextFree {
  void operator()(xmlValidCtxt* context) const noexcept { xmlFreeValidCtxt(context); }
};

}  // namespace

TXmlDtd ParseDtd(std::string_view bytes, const std::string& name) {
  InitXmlOnce();
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw TXmlError(name + ": DTD too large");
  std::string firstError;
  TXmlDtd dtd;
  {
    TThreadErrorCatcher catcher([&firstError](const xmlError& error) {
      if (!firstError.empty() || error.level < XML_ERR_ERROR) return;
      firstError = Trimmed(error.message) + " (line " + std::to_string(error.line) + ", column " +
                   std::to_string(error.int2) + ")";
    });
    // The buffer is handed over: xmlIOParseDTD frees it in every case.
    xmlParserInputBuffer* input =
        xmlParserInputBufferCreateMem(bytes.data(), static_cast<int>(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!input) throw TXmlError(name + ": out of memory");
    dtd.reset(xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE));
  }
  if (!dtd || !firstError.empty()) throw TXmlError(name + ": " + (firstError.empty() ? "not a well-formed DTD" : firstError));
  return dtd;
}

TXmlDtd ReadDtdFile(const std::string& fileName) {
  return ParseDtd(ReadWholeFile<TXmlError>(fileName, FileShare::ReadWrite, INT32_MAX), fileName);
}

std::string DocumentPublicId(const xmlDoc* document) {
  if (!document || !document->intSubset || !document->intSubset->ExternalID) return {};
  return reinterpret_cast<const char*>(document->intSubset->ExternalID);
}

bool ValidateWithDtd(xmlDoc* document, xmlDtd* dtd, const TXmlProblemHandler& onProblem) {
  InitXmlOnce();
  std::unique_ptr<xmlValidCtxt, TValidContextFree> context(xmlNewValidCtxt());
  if (!context) throw TXmlError("Cannot validate the document: out of memory");
  TThreadErrorCatcher catcher([&onProblem](const xmlError& error) {
    if (onProblem) onProblem({static_cast<const xmlNode*>(error.node), Trimmed(error.message)});
  });
  // With an external subset in place the validator loads nothing; the document's own
  // one (normally none, as it is parsed without loading it) comes back afterwards.
  xmlDtd* const own = document->extSubset;
  document->extSubset = dtd;
  const int valid = xmlValidateDocument(context.get(), document);
  document->extSubset = own;
  return valid == 1;
}

}  // namespace sonvira
