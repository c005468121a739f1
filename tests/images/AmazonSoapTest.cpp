/*
 * Tests the keyword-search SOAP request builder and the reader of its answer.
 * KeywordSearchEnvelope turns a KeywordRequest into an XML envelope, which the
 * ReadKeywordSearchCall helper parses back so that each member can be compared as decoded text.
 * ReadAmazonAnswer sorts an answer body into a picture address, no picture, a fault or malformed
 * XML. The fixture fixes the process code page because request texts are converted from it to
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "images/AmazonSoap.h"
#include "platform/CodePage.h"
#include "support/KeywordSearchMembers.h"

namespace sonvira {
namespace {

using TMembers = std::vector<std::pair<std::string, std::string>>;

class AmazonSoap : public testing::Test {
 protected:
  // Each test starts under windows-1252 and clears the setting afterwards; the second test
  // switches to UTF-8 on top of this.
  void SetUp() override { ASSERT_TRUE(SetAnsiCodePage("windows-1252")); }
  void TearDown() override { SetAnsiCodePage(""); }
};

TEST_F(AmazonSoap, EnvelopeCarriesEveryTextEscapedAndLeavesOutEmptyMembers) {
  KeywordRequest request;
  // One member mixes markup characters, double quotes, a code page byte and the control character
  // \x01, covering escaping, conversion and replacement at once.
  request.keyword = "Foo - <The> & \"Best\" Caf\xE9 a\x01z";
  request.page = "1";
  request.mode = "music";
  request.tag = "webservices-20";
  // The C++ member is type_, but the member it becomes in the envelope is named type.
  request.type_ = "lite";
  request.devtag = "D<1>&T\"";
  // The namespace holds a double quote too, so it must be escaped where it is written and still
  // read back unchanged.
  const std::string envelope = KeywordSearchEnvelope("urn:a\"b", request);

  // Checked on the raw envelope: the markup characters and double quotes appear there as entities,
  // not as raw characters.
  EXPECT_NE(envelope.find("Foo - &lt;The&gt; &amp; &quot;Best&quot;"), std::string::npos) << envelope;
  const test::TKeywordSearchCall call = test::ReadKeywordSearchCall(envelope);
  EXPECT_EQ(call.OperationNamespace, "urn:a\"b");
  EXPECT_EQ(call.ParameterType, "ns1:KeywordRequest");
  // Code page text goes out as UTF-8; a control character XML cannot carry becomes "?".
  EXPECT_EQ(call.Members, (TMembers{{"keyword", "Foo - <The> & \"Best\" Caf\xC3\xA9 a?z"},
                                    {"page", "1"},
                                    {"mode", "music"},
                                    {"tag", "webservices-20"},
                                    {"type", "lite"},
                                    {"devtag", "D<1>&T\""}}));
}

// Each run of "?" or U+FFFD as one "?": how many replacement characters a broken sequence gives
// is the code page converter's business.
std::string OneMarkPerRun(const std::string& text) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    // U+FFFD is three bytes in UTF-8. compare clamps its length at the end of the text, so a short
    // tail simply does not match.
    const bool replacement = text.compare(at, 3, "\xEF\xBF\xBD") == 0;
    if (replacement || text[at] == '?') {
      if (result.empty() || result.back() != '?') result += '?';
      at += replacement ? 3 : 1;
    } else {
      result += text[at++];
    }
  }
  return result;
}

// Under a UTF-8 code page the texts reach the envelope as they are; what is not UTF-8 in them
// must not make the request unreadable.
TEST_F(AmazonSoap, EnvelopeStaysWellFormedWhateverBytesTheKeywordHolds) {
  // Valid UTF-8, including a four-byte sequence, must come back byte for byte. Every invalid case
  // must come back as a single "?" after OneMarkPerRun.
  ASSERT_TRUE(SetAnsiCodePage("UTF-8"));
  struct Case {
    std::string keyword, sent;
  };
  const Case cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
      {"a\x99\x99z", "a?z"},          // continuation bytes without a lead
      {"a\xC0\x80z", "a?z"},          // an overlong form
      {"a\xF9\x99z", "a?z"},          // no lead byte of UTF-8
      {"a\xED\xA0\x80z", "a?z"},     // a surrogate
      {"a\xEF\xBF\xBEz", "a?z"},     // U+FFFE, no XML character
      {std::string("a\0z", 3), "a?z"},
      {"a\xE2\x82", "a?"},            // cut short
  };
  for (const Case& c : cases) {
    KeywordRequest request;
    request.keyword = c.keyword;
    const test::TKeywordSearchCall call = test::ReadKeywordSearchCall(KeywordSearchEnvelope("urn:x", request));
    // Only the keyword is set, so exactly one member is expected: the other, empty members are
    // left out.
    ASSERT_EQ(call.Members.size(), 1u) << c.keyword;
    EXPECT_EQ(OneMarkPerRun(call.Members[0].second), c.sent) << c.keyword;
  }
}

// Wraps a body in a SOAP 1.1 envelope that also declares the SOAP encoding namespace as E, which
// the arrayType attributes below use.
std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\""
         " xmlns:E=\"http://schemas.xmlsoap.org/soap/encoding/\"><S:Body>" +
         body + "</S:Body></S:Envelope>";
}

// One product with all three image sizes; an empty argument gives an empty element.
std::string Details(const std::string& small, const std::string& medium, const std::string& large) {
  return "<Details><Asin>1</Asin><ImageUrlSmall>" + small + "</ImageUrlSmall><ImageUrlMedium>" + medium +
         "</ImageUrlMedium><ImageUrlLarge>" + large + "</ImageUrlLarge></Details>";
}

// The response element in its own namespace, with the caller's Details inside return.
std::string Product(const std::string& inside) {
  return "<n:KeywordSearchRequestResponse xmlns:n=\"urn:x\"><return><TotalResults>2</TotalResults>" + inside +
         "</return></n:KeywordSearchRequestResponse>";
}

TEST_F(AmazonSoap, ReadsTheFirstProductsAddressAFaultOrWhatIsWrong) {
  using enum TAmazonAnswerKind;
  // Two products, so each size must come from the first one: medium gives m1, not m2.
  const std::string two = Envelope(Product("<Details E:arrayType=\"Details[2]\">" + Details("s1", "m1", "l1") +
                                           Details("s2", "m2", "l2") + "</Details>"));
  // The same kind of answer written with multiRef elements. return points to p, p's Details to d,
  // d's item to r, r's ImageUrlSmall to u, and u holds the address, so four href links must be
  // followed to reach it.
  const std::string multiRef = Envelope(
      "<n:KeywordSearchRequestResponse xmlns:n=\"urn:x\"><return href=\"#p\"/></n:KeywordSearchRequestResponse>"
      "<multiRef id=\"d\"><item href=\"#r\"/></multiRef>"
      "<multiRef id=\"p\"><TotalResults>1</TotalResults><Details href=\"#d\"/></multiRef>"
      "<multiRef id=\"r\"><ImageUrlSmall href=\"#u\"/></multiRef><multiRef id=\"u\">http://x/s.jpg</multiRef>");
  const std::string fault = "<S:Fault><faultcode>S:Server</faultcode><faultstring>Bad</faultstring>";
  struct Case {
    const char* name;
    std::string answer;
    std::string size;
    TAmazonAnswerKind kind;
    std::string text;
  };
  // Size names match exactly, so "Large" or an empty size falls back to small. A fault takes the
  // text of detail's first element, with markup inside it reduced to its text, and uses
  // faultstring when detail holds no element. Cycles and dangling references give NoPicture rather
  // than looping or failing. Malformed XML, a raw control character and empty input give
  // Malformed.
  const Case cases[] = {
      {"small", two, "small", Picture, "s1"},
      {"medium", two, "medium", Picture, "m1"},
      {"large", two, "large", Picture, "l1"},
      {"only the exact words choose", two, "Large", Picture, "s1"},
      {"no size", two, "", Picture, "s1"},
      {"blanks around the address",
       Envelope(Product("<Details>" + Details(" \n http://x/a.jpg\t", "", "") + "</Details>")), "small", Picture,
       "http://x/a.jpg"},
      {"references to independent elements", multiRef, "small", Picture, "http://x/s.jpg"},
      {"no address in that size", Envelope(Product("<Details>" + Details("s", "", "") + "</Details>")), "medium",
       NoPicture, ""},
      {"no Details", Envelope(Product("")), "small", NoPicture, ""},
      {"empty Details array", Envelope(Product("<Details E:arrayType=\"Details[0]\"/>")), "small", NoPicture, ""},
      {"empty Body", Envelope(""), "small", NoPicture, ""},
      {"reference cycle", Envelope("<r><return href=\"#a\"/></r><m id=\"a\" href=\"#a\"/>"), "small", NoPicture, ""},
      {"reference to nothing", Envelope("<r><return href=\"#gone\"/></r>"), "small", NoPicture, ""},
      {"not SOAP", "<html><body>Service unavailable</body></html>", "small", NoPicture, ""},
      {"envelope of another namespace",
       "<Envelope xmlns=\"urn:other\"><Body>" + Product("<Details>" + Details("s", "m", "l") + "</Details>") +
           "</Body></Envelope>",
       "small", NoPicture, ""},
      {"fault detail's root element", Envelope(fault + "<detail><e:Msg xmlns:e=\"urn:e\">No <b>match</b>"
                                                       "</e:Msg><Other>x</Other></detail></S:Fault>"),
       "small", Fault, "No match"},
      {"fault detail without an element", Envelope(fault + "<detail>plain</detail></S:Fault>"), "small", Fault, "Bad"},
      {"fault without detail", Envelope(fault + "</S:Fault>"), "small", Fault, "Bad"},
      {"unclosed element", Envelope(Product("<Details>")), "small", Malformed, ""},
      {"control character", Envelope(std::string("<r>\x01</r>")), "small", Malformed, ""},
      {"nothing at all", "", "small", Malformed, ""},
  };
  for (const Case& c : cases) {
    const TAmazonAnswer answer = ReadAmazonAnswer(c.answer, c.size);
    EXPECT_EQ(answer.Kind, c.kind) << c.name;
    EXPECT_EQ(answer.Text, c.text) << c.name;
  }
}

}  // namespace
}  // namespace sonvira
