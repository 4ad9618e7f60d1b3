/*
 * Tests LoadFaithfully, which loads local.xml bytes into an XmlDocument only when the result could
 * be written back as it was, and leaves the document empty otherwise. The cases cover declared and
 * undeclared encodings, zero bytes, characters that code page 936 lacks or only approximates,
 * elements left open, a second top-level element and markup the loader rejects.
 */
#include <gtest/gtest.h>

#include "app/faithful_load.h"
#include "app/realistic_local_xml.h"

namespace wexlor {
namespace {

const Bytes kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

TEST(LoadFaithfully, RefusesWhatCouldNotBeWrittenBackAsItWas) {
  struct Case {
    const char* name;
    // Cases holding a zero byte are built with an explicit length, because a string literal alone
    // would end at that zero.
    Bytes content;
    bool faithful;
  } cases[] = {
      {"the client's own file", testing::kRealisticLocalXml, true},
      {"declared UTF-8 with Chinese", kUtf8Declaration + "<S v=\"\xE6\xB8\xB8\"/>", true},
      {"undeclared UTF-8 with Chinese", "<S v=\"\xE6\xB8\xB8\"/>", true},
      {"declared gb2312 with Chinese", "<?xml version=\"1.0\" encoding=\"gb2312\"?><S v=\"\xD3\xCE\"/>", true},
      {"no element at all", "<?xml version=\"1.0\"?><!-- nothing -->", true},
      {"empty", "", true},
      {"a zero byte", Bytes("<S v=\"a\0b\"/>", 12), false},
      {"invalid UTF-8 under a UTF-8 declaration", kUtf8Declaration + "<S v=\"\xE6\xB8\"/>", false},
      {"a character code page 936 lacks", kUtf8Declaration + "<S v=\"\xF0\x9F\x98\x80\"/>", false},
      {"a character code page 936 only approximates", kUtf8Declaration + "<S v=\"\xC3\x80\"/>", false},
      {"an element left open around the settings", "<Wrapper><Settings><S/></Settings>", false},
      {"an element left open inside the settings", "<Settings><S></Settings>", false},
      {"a second top-level element", "<Extra/><Settings><S/></Settings>", false},
      {"markup the loader rejects", "<Settings></Other>", false},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    EXPECT_EQ(LoadFaithfully(document, c.content), c.faithful) << c.name;
    if (!c.faithful) {
      // A refused load must leave no nodes behind, so a caller cannot act on part of a file.
      EXPECT_EQ(document.GetNodeCount(), 0) << c.name;
    }
  }
}

TEST(LoadFaithfully, ReadsUndeclaredUtf8AsUtf8) {
  XmlDocument document;
  // The file has no declaration, but its bytes are valid UTF-8, so they must be read as UTF-8.
  ASSERT_TRUE(LoadFaithfully(document, "<S v=\"\xE6\xB8\xB8\xE6\x88\x8F\"/>"));
  NodeInfo node;
  ASSERT_TRUE(document.GetNodeInfo(0, node));
  ASSERT_EQ(node.attributes.size(), 1u);
  // The expected value is written in code page 936 bytes, so the document holds the text converted
  // from UTF-8, not the file's own bytes.
  EXPECT_EQ(node.attributes[0].value, "\xD3\xCE\xCF\xB7");
}

}  // namespace
}  // namespace wexlor
