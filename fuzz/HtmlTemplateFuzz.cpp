// libFuzzer target: the HTML template engine on arbitrary templates over a fixed history.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/xml/Xml.h"
#include "output/HtmlTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sonvira::TXmlDocument history = sonvira::ParseXml(
      "<SVSongs><Playing>1</Playing><Song Filename=\"a\"><Title>[sv:Title1]</Title><ImageUrl/></Song>"
      "<Song Filename=\"b\"><Title>B</Title><Image><Data><![CDATA[QQ==]]></Data></Image></Song></SVSongs>",
      "history.xml");
  static const sonvira::THtmlValues values = sonvira::BuildValues(history.get());
  sonvira::ExpandTemplate(std::string(reinterpret_cast<const char*>(data), size), values, 2);
  return 0;
}
