// sonvira-render: a history file rendered to standard output as its connection would send it,
// so that users can preview their templates.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "io/WholeFile.h"
#include "lib/xml/Xml.h"
#include "output/FormFields.h"
#include "output/HtmlTemplate.h"
#include "output/XmlOutput.h"
#include "platform/CodePage.h"

namespace {

using namespace sonvira;

int Usage() {
  std::cerr << "usage: sonvira-render [--code-page NAME] --history FILE (--template FILE | --xml [--stylesheet] | --form)\n"
               "  --history FILE    a connection's song history (Plugins/Sonvira/connections/NAME.xml)\n"
               "  --template FILE   an HTML template: the page an HTML connection publishes\n"
               "  --xml             the XML document an XML connection publishes; --stylesheet adds the\n"
               "                    instruction naming sonvira.xsl, as Local Save does with an xsl setting\n"
               "  --form            the form fields an HTTP Post connection sends, one per line\n"
               "  --code-page NAME  the 8-bit code page of HTML and form output; default: the system's\n";
  // Exit code 2 marks a usage error, and 1 marks a failure while rendering.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string history, templateName, mode;
  bool stylesheet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option that needs a value but comes last falls through to Usage.
    const bool hasValue = i + 1 < argc;
    if (argument == "--history" && hasValue) {
      history = argv[++i];
    } else if (argument == "--template" && hasValue) {
      templateName = argv[++i];
      // The last mode given wins, so "--template t.html --xml" renders XML.
      mode = "html";
    } else if (argument == "--xml" || argument == "--form") {
      // Strips the leading "--", giving "xml" or "form".
      mode = argument.substr(2);
    } else if (argument == "--stylesheet") {
      stylesheet = true;
    } else if (argument == "--code-page" && hasValue) {
      if (!SetAnsiCodePage(argv[++i])) {
        std::cerr << "sonvira-render: unknown code page \"" << argv[i] << "\"\n";
        return 2;
      }
    } else {
      return Usage();
    }
  }
  // --stylesheet is accepted only together with --xml. A template named before a later --xml or
  // --form is ignored.
  if (history.empty() || mode.empty() || (stylesheet && mode != "xml")) return Usage();
  // The core names files in the 8-bit code page, as the plug-in gets them from Windows.
  history = Utf8ToAnsi(history);
  // Empty when no template was given. It is then never read.
  templateName = Utf8ToAnsi(templateName);

  try {
    TXmlDocument document = ReadXmlFile(history);
    std::string output;
    if (mode == "html") {
      // BuildValues and CountSongs both read the same parsed history that the template is expanded
      // with.
      output = ExpandTemplate(ReadWholeFile<std::runtime_error>(templateName, FileShare::Read), BuildValues(document.get()), CountSongs(document.get()));
    } else if (mode == "xml") {
      output = BuildXmlOutput(document.get(), stylesheet);
    } else {
      output = BuildFormFields(document.get());
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
    // A failed flush, such as a closed pipe, makes the exit code 1 even though the output was
    // written.
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    // Error texts come in the 8-bit code page and are converted to UTF-8 for the terminal.
    std::cerr << "sonvira-render: " << AnsiToUtf8(error.what()) << "\n";
    return 1;
  }
}
