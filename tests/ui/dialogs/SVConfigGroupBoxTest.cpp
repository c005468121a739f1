// Settings boxes shown from and stored into XML elements by their controls' names.
#include <gtest/gtest.h>

#include "support/MemoryControl.h"
#include "support/XmlFixture.h"
#include "ui/dialogs/OptionPages.h"
#include "ui/dialogs/SVConfigGroupBox.h"

namespace sonvira {
namespace {

using test::ParseElement;
using test::Root;
using test::XmlText;

// Words are accepted in any letter case. Integers count as false only when zero, so "-3" is true
// and "00" is false. Empty text, other words, a leading space and a decimal all throw, and the
// message quotes the text.
TEST(SVConfigGroupBox, BooleanTextsReadAsNumbersOrWordsInAnyCase) {
  const std::pair<std::string, bool> good[] = {{"true", true}, {"TRUE", true}, {"False", false}, {"1", true},
                                               {"0", false},   {"-3", true},   {"00", false}};
  for (const auto& [text, value] : good) EXPECT_EQ(ReadBoolean(text), value) << text;
  // Each bad text must throw; ADD_FAILURE runs only when it does not.
  for (const std::string text : {"", "yes", " true", "1.0"}) {
    try {
      ReadBoolean(text);
      ADD_FAILURE() << text;
    } catch (const TBooleanError& error) {
      EXPECT_EQ(error.what(), "'" + text + "' is not a valid boolean value");
    }
  }
}

// The search starts at the first child with the name and then walks every later sibling, whatever
// its name. "html" skips the first file element and finds the x element (id 1). "xml" finds the
// other element (id 3) before the file element with id 4. A missing name or a null parent gives
// nullptr.
TEST(SVConfigGroupBox, FindChildWithAttributeWalksOnFromTheFirstChildOfTheName) {
  const TXmlDocument document = ParseElement(
      "<c><file format='early'/><x format='html' id='1'/><file id='2'/><other format='xml' id='3'/>"
      "<file format='xml' id='4'/></c>");
  // Gives "none" when nothing is found and "first" when the found element has no id, which is true
  // only of the first file element.
  const auto id = [&](const char* value) -> std::string {
    const xmlNode* found = FindChildWithAttribute(Root(document), "file", "format", value);
    if (!found) return "none";
    // The string from xmlGetProp belongs to the caller and is released with xmlFree.
    xmlChar* text = xmlGetProp(found, BAD_CAST "id");
    std::string result = text ? reinterpret_cast<const char*>(text) : "first";
    xmlFree(text);
    return result;
  };
  EXPECT_EQ(id("early"), "first");
  EXPECT_EQ(id("html"), "1");  // a sibling of another name counts
  EXPECT_EQ(id("xml"), "3");
  EXPECT_EQ(id("XML"), "none");  // values compare exactly
  EXPECT_EQ(FindChildWithAttribute(Root(document), "missing", "format", "xml"), nullptr);
  EXPECT_EQ(FindChildWithAttribute(nullptr, "file", "format", "xml"), nullptr);
}

// The three option pages over one Options element.
class TOptionPages {
 public:
  // Checking image_medium sets the form's starting value, so any case that leaves the image
  // buttons alone shows image_medium.
  TOptionPages() {
    controls.AddTo(options, OptionsPageControls());
    controls.AddTo(amazon, AmazonPageControls());
    controls.AddTo(proxy, ProxyPageControls());
    controls["image_medium"].SetChecked(true);
  }
  // All three boxes read the same element, each loading only its own controls.
  void Load(xmlNode* element) {
    for (TSVConfigGroupBox* box : {&options, &amazon, &proxy}) {
      box->SetConfigNode(element);
      box->LoadControls();
    }
  }
  // The options and Amazon pages write direct children. The proxy page writes one proxy element
  // whose children drop the "proxy_" prefix, as the expected text shows.
  std::string Save(xmlNode* target) {
    options.SaveControls(target);
    amazon.SaveControls(target);
    proxy.SaveControlList(target, "proxy");
    return XmlText(target);
  }
  // Check boxes as 1/0, the selected radio button, then the edit fields.
  std::string Shown() const {
    std::string shown;
    // Each edit field adds a space and then its text, so six empty fields end the line with six
    // spaces.
    for (const char* name : {"errors", "icon", "dialog", "enabled"}) shown += controls[name].Checked() ? "1" : "0";
    for (const char* name : {"image_small", "image_medium", "image_large"})
      if (controls[name].Checked()) shown += std::string(" ") + name;
    for (const char* name :
         {"updatetime", "amazon_id", "proxy_address", "proxy_username", "proxy_password", "proxy_port"})
      shown += " " + controls[name].Text();
    return shown;
  }

  test::TMemoryControls controls;
  TSVConfigGroupBox options, amazon, proxy;
};

TEST(SVConfigGroupBox, OptionPagesLoadWhatTheElementStates) {
  struct TCase {
    std::string options;
    std::string shown;
  };
  // The first case mixes every boolean form. "Small" selects image_small whatever its letter case.
  const TCase cases[] = {
      {"<errors>true</errors><icon>TRUE</icon><dialog>1</dialog><enabled>0</enabled><updatetime>5</updatetime>"
       "<image>Small</image><amazon_id>key</amazon_id>"
       "<proxy><address>proxy.lan</address><username>me</username><password>pw</password><port>8080</port></proxy>",
       "1110 image_small 5 key proxy.lan me pw 8080"},
      // Missing and empty elements keep the form's values.
      {"<errors/><icon></icon><proxy><address/></proxy>", "0000 image_medium      "},
      {"", "0000 image_medium      "},
      // A size that names no button clears all three; "large" is found inside "image_large".
      {"<image>huge</image>", "0000      "},
      {"<image>LARGE</image>", "0000 image_large      "},
      // Text the name of every button holds: they are set in order, one group, the last wins.
      {"<image>image</image>", "0000 image_large      "},
      // Only an element that holds text alone counts.
      {"<updatetime>5<b/></updatetime><amazon_id><![CDATA[x]]></amazon_id>", "0000 image_medium      "},
      {"<proxy_address>no</proxy_address><address>no</address>", "0000 image_medium      "},
  };
  for (const TCase& test : cases) {
    // New pages for each case, so no value from an earlier case is left in the form.
    TOptionPages pages;
    const TXmlDocument document = ParseElement("<Options>" + test.options + "</Options>");
    pages.Load(Root(document));
    EXPECT_EQ(pages.Shown(), test.shown) << test.options;
  }
}

TEST(SVConfigGroupBox, AnUnreadableBooleanStopsTheLoadAtItsControl) {
  TOptionPages pages;
  const TXmlDocument document =
      ParseElement("<Options><errors>1</errors><icon>yes</icon><dialog>1</dialog><updatetime>9</updatetime></Options>");
  // Only the options page loads. Errors is set before icon throws, and dialog and updatetime after
  // it are never read, so the form shows "1000" with an empty update time.
  pages.options.SetConfigNode(Root(document));
  EXPECT_THROW(
      {
        try {
          // The message is checked here, and the rethrow lets EXPECT_THROW see the same exception.
          pages.options.LoadControls();
        } catch (const TBooleanError& error) {
          EXPECT_STREQ(error.what(), "'yes' is not a valid boolean value");
          throw;
        }
      },
      TBooleanError);
  EXPECT_EQ(pages.Shown(), "1000 image_medium      ");
}

TEST(SVConfigGroupBox, OptionPagesStoreEveryVisibleControlInTheirOrder) {
  TOptionPages pages;
  const TXmlDocument loaded = ParseElement(
      "<Options><enabled>TRUE</enabled><errors>0</errors><updatetime></updatetime><image>large</image>"
      "<proxy><port>80</port><password>a&amp;b</password></proxy><extra>dropped</extra></Options>");
  pages.Load(Root(loaded));
  const TXmlDocument saved = ParseElement("<Options/>");
  // Children are written in control order, not in the loaded element's order, and unknown elements
  // such as extra are dropped. Booleans are written as true/false, an empty field becomes an empty
  // element, and '&' is escaped again.
  EXPECT_EQ(pages.Save(Root(saved)),
            "<Options><errors>false</errors><icon>false</icon><dialog>false</dialog><enabled>true</enabled>"
            "<updatetime/><image>large</image><amazon_id/>"
            "<proxy><address/><username/><password>a&amp;b</password><port>80</port></proxy></Options>");

  // No size chosen: no image element; a hidden control stores nothing.
  pages.controls["image_large"].SetChecked(false);
  pages.controls["dialog"].SetVisible(false);
  pages.controls["proxy_port"].SetVisible(false);
  const TXmlDocument again = ParseElement("<Options/>");
  EXPECT_EQ(pages.Save(Root(again)),
            "<Options><errors>false</errors><icon>false</icon><enabled>true</enabled><updatetime/><amazon_id/>"
            "<proxy><address/><username/><password>a&amp;b</password></proxy></Options>");
}

TEST(SVConfigGroupBox, AListReplacesTheOldOneAndComesLast) {
  test::TMemoryControls controls;
  TSVConfigGroupBox types;
  // The combo box is not a check box and never appears among the extension entries.
  controls.AddTo(types, {{TControlKind::CheckBox, "ext_other"},
                         {TControlKind::CheckBox, "ext_mp3"},
                         {TControlKind::CheckBox, "ext_ogg"},
                         {TControlKind::ComboBox, "ignored"}});
  const TXmlDocument document = ParseElement(
      "<connection><extensions><extension name='ogg'>TRUE</extension><extension name='mp3'>1</extension>"
      "</extensions><history>3</history></connection>");
  // Checked before loading. The element has no "other" entry, so the box must stay checked.
  controls["ext_other"].SetChecked(true);
  types.SetConfigNode(Root(document));
  types.LoadControls();
  // An entry that is missing keeps the box as it was.
  EXPECT_TRUE(controls["ext_other"].Checked());
  EXPECT_TRUE(controls["ext_mp3"].Checked());
  EXPECT_TRUE(controls["ext_ogg"].Checked());

  controls["ext_mp3"].SetChecked(false);
  controls["ext_ogg"].SetVisible(false);  // hidden boxes are left out
  // The old extensions element is removed, and the new one is appended after history.
  types.SaveControlList(Root(document), "extensions");
  EXPECT_EQ(XmlText(Root(document)),
            "<connection><history>3</history><extensions><extension name=\"other\">true</extension>"
            "<extension name=\"mp3\">false</extension></extensions></connection>");
}

TEST(SVConfigGroupBox, AnExtensionEntryThatIsNoBooleanStopsTheLoad) {
  test::TMemoryControls controls;
  TSVConfigGroupBox types;
  controls.AddTo(types, {{TControlKind::CheckBox, "ext_mp3"}});
  // An entry with no text fails just like one with a non-boolean word.
  for (const char* entry : {"<extension name='mp3'/>", "<extension name='mp3'>on</extension>"}) {
    const TXmlDocument document = ParseElement(std::string("<c><extensions>") + entry + "</extensions></c>");
    types.SetConfigNode(Root(document));
    EXPECT_THROW(types.LoadControls(), TBooleanError) << entry;
  }
}

// The output format box of a connection: the two formats, the template list and the XSL field.
class TFileOptions {
 public:
  // Starts with HTML selected and two template names in the list.
  TFileOptions() {
    controls.AddTo(box, {{TControlKind::RadioButton, "file_html"},
                         {TControlKind::RadioButton, "file_xml"},
                         {TControlKind::ComboBox, "template"},
                         {TControlKind::Edit, "xsl"}});
    controls["template"].SetItems({"default.html", "Other.html"});
    controls["file_html"].SetChecked(true);
  }
  std::string Save() {
    const TXmlDocument document = ParseElement("<connection/>");
    box.SaveControls(Root(document));
    return XmlText(Root(document));
  }
  test::TMemoryControls controls;
  TSVConfigGroupBox box;
};

TEST(SVConfigGroupBox, TheFileElementHoldsWhatItsFormatUses) {
  struct TCase {
    bool xml;
    int templateIndex;
    std::string xsl;
    std::string stored;
  };
  // An HTML file element always writes the template, as an empty element when nothing is selected.
  // An XML file element writes xsl only when that field has text, and ignores the template
  // selection.
  const TCase cases[] = {
      {false, 1, "style.xsl", "<connection><file format=\"html\"><template>Other.html</template></file></connection>"},
      {false, -1, "", "<connection><file format=\"html\"><template/></file></connection>"},
      {true, 1, "style.xsl", "<connection><file format=\"xml\"><xsl>style.xsl</xsl></file></connection>"},
      {true, 0, "", "<connection><file format=\"xml\"/></connection>"},
  };
  for (const TCase& test : cases) {
    TFileOptions options;
    options.box.SelectRadio(options.controls[test.xml ? "file_xml" : "file_html"]);
    options.controls["template"].SetItemIndex(test.templateIndex);
    options.controls["xsl"].SetText(test.xsl);
    EXPECT_EQ(options.Save(), test.stored) << test.xml << test.templateIndex << test.xsl;
  }
}

TEST(SVConfigGroupBox, TheFileElementChoosesTheFormatAndItsValues) {
  struct TCase {
    std::string file;
    std::string format;  // the selected radio button
    int templateIndex;
    std::string xsl;
  };
  // Template names match in any letter case, so "OTHER.HTML" selects index 1. An unknown or empty
  // name selects nothing. Without a file element, the HTML button set by the constructor is
  // cleared too.
  const TCase cases[] = {
      {"<file format='html'><template>OTHER.HTML</template></file>", "file_html", 1, ""},
      {"<file format='html'><template>gone.html</template></file>", "file_html", -1, ""},
      {"<file format='html'><template/></file>", "file_html", -1, ""},
      {"<file format='xml'><xsl>s.xsl</xsl></file>", "file_xml", -1, "s.xsl"},
      {"<file format='xml'/>", "file_xml", -1, ""},
      {"", "", -1, ""},  // no file element: neither format
  };
  for (const TCase& test : cases) {
    TFileOptions options;
    const TXmlDocument document = ParseElement("<connection>" + test.file + "</connection>");
    options.box.SetConfigNode(Root(document));
    options.box.LoadControls();
    // Empty when neither format button is checked.
    const std::string selected = options.controls["file_html"].Checked()  ? "file_html"
                                 : options.controls["file_xml"].Checked() ? "file_xml"
                                                                          : "";
    EXPECT_EQ(selected, test.format) << test.file;
    EXPECT_EQ(options.controls["template"].ItemIndex(), test.templateIndex) << test.file;
    EXPECT_EQ(options.controls["xsl"].Text(), test.xsl) << test.file;
  }
}

TEST(SVConfigGroupBox, WithoutAnElementLoadingChangesNothing) {
  TOptionPages pages;
  pages.controls["updatetime"].SetText("7");
  // With a null element, every control keeps its form value, including the typed update time 7.
  pages.Load(nullptr);
  EXPECT_EQ(pages.Shown(), "0000 image_medium 7     ");
}

}  // namespace
}  // namespace sonvira
