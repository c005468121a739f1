// The three C libraries link and answer in this build.
#include <gtest/gtest.h>

#include <cstdio>

#include <curl/curl.h>
#include <jpeglib.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>

TEST(Libraries, LinkAndAnswer) {
  // Checks that the headers match the linked libxml2 before any other libxml2 call.
  LIBXML_TEST_VERSION;
  // The length 8 is the literal without its terminator. XML_PARSE_NONET forbids network access.
  xmlDocPtr doc = xmlReadMemory("<a>1</a>", 8, "test.xml", nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name), "a");
  xmlFreeDoc(doc);

  curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  ASSERT_NE(curl, nullptr);
  bool http = false, ftp = false;
  // curl's protocol list ends with a null pointer.
  for (const char* const* protocol = curl->protocols; *protocol; ++protocol) {
    http = http || std::string(*protocol) == "http";
    ftp = ftp || std::string(*protocol) == "ftp";
  }
  EXPECT_TRUE(http && ftp);

  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  // jpeg_std_error must be set in info.err before creating the decompressor.
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_destroy_decompress(&info);
}
