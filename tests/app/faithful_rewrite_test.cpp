/*
 * Tests CanRewriteFaithfully, which decides whether a loaded document's source bytes keep to the
 * narrow form that a rewrite reproduces byte for byte. Each case is passed through
 * DecideFileEncoding with code page 936 and loaded, and a case that does not load must be one
 * expected unfaithful. Accepted forms include single spaces around = and before />, CDATA that is
 * an element's whole text, and entities. Refused forms include comments, document types, inner
 * processing instructions, a stray > or <, tabs or line breaks between attributes, single or
 * missing quotes, text mixed with CDATA and text after an empty-element tag.
 */
#include <gtest/gtest.h>

#include "app/faithful_rewrite.h"
#include "app/realistic_local_xml.h"
#include "app/file_encoding.h"
#include "xml/code_page.h"

namespace wexlor {
namespace {

const Bytes kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Wraps the children in a declaration and a Settings element with CRLF line ends, so a case
// differs from a plain file only in its children.
Bytes InSettings(const Bytes& children) {
  return "<?xml version=\"1.0\"?>\r\n<Settings>\r\n" + children + "\r\n</Settings>\r\n";
}

TEST(CanRewriteFaithfully, OnlyWhatTheReaderTookInWhole) {
  struct Case {
    const char* name;
    Bytes content;
    bool faithful;
  } cases[] = {
      {"the client's own file", testing::kRealisticLocalXml, true},
      {"declared UTF-8 with Chinese", kUtf8Declaration + "<S v=\"\xE6\xB8\xB8\"/>", true},
      {"undeclared UTF-8 with Chinese", "<S v=\"\xE6\xB8\xB8\"/>", true},
      {"declared gb2312 with Chinese", "<?xml version=\"1.0\" encoding=\"gb2312\"?><S v=\"\xD3\xCE\"/>", true},
      {"spaces around = and before the end of a tag", InSettings("<S k = \"1\"  v=\"2\" />"), true},
      {"a value holding spaces and an equals sign", InSettings("<S k=\"a b=c\"/>"), true},
      {"a CDATA section that is the whole text", InSettings("<S><![CDATA[a<b]]></S>"), true},
      {"a CDATA section between blanks", InSettings("<S>\r\n  <![CDATA[a<b]]>\r\n</S>"), true},
      {"text and entities", InSettings("<S>x &amp; y</S>"), true},

      {"a zero byte", Bytes("<S v=\"a\0b\"/>", 12), false},
      {"invalid UTF-8 under a UTF-8 declaration", kUtf8Declaration + "<S v=\"\xE6\xB8\"/>", false},
      {"a character code page 936 lacks", kUtf8Declaration + "<S v=\"\xF0\x9F\x98\x80\"/>", false},
      {"a character code page 936 only approximates", kUtf8Declaration + "<S v=\"\xC3\x80\"/>", false},
      {"the euro sign, 0x80 in code page 936", "<?xml version=\"1.0\" encoding=\"gb2312\"?><S v=\"\x80\"/>", false},
      {"the euro sign in UTF-8", kUtf8Declaration + "<S v=\"\xE2\x82\xAC\"/>", false},
      {"an element left open around the settings", "<Wrapper><Settings><S/></Settings>", false},
      {"a second top-level element", "<Extra/><Settings><S/></Settings>", false},
      {"a comment", InSettings("<!-- keep me --><S/>"), false},
      {"a document type", "<!DOCTYPE Settings><Settings><S/></Settings>", false},
      {"a processing instruction inside", InSettings("<?pi x?><S/>"), false},
      {"a CDATA text with > but no <", InSettings("<S key=\"Note\"><![CDATA[a>b]]></S>"), false},
      {"a CDATA text with < behind a lead byte", InSettings("<S><![CDATA[\x80<b]]></S>"), false},
      {"text beside a CDATA section", InSettings("<S>x<![CDATA[a]]>y</S>"), false},
      {"a CDATA section the second byte of a character would end", InSettings("<S><![CDATA[a\xBF]]></S>"), false},
      {"> in character data", InSettings("<S k=\"x\">a>b</S>"), false},
      {"> in a value", InSettings("<S k=\"a>b\"/>"), false},
      {"a < that opens nothing", InSettings("<S>a <\r\n</S>"), false},
      {"blanks beside = in a value", InSettings("<S v=\"a \t=b\"/>"), false},
      {"spaces beside = in a value", InSettings("<S v=\"a = b\"/>"), false},
      {"a tab in an element name", InSettings("<Set\tting/>"), false},
      {"attributes on two lines", InSettings("<S key=\"Q\"\r\n   value=\"1\"/>"), false},
      {"attributes separated by a tab", InSettings("<S key=\"Q\"\tvalue=\"1\"/>"), false},
      {"a single-quoted value", InSettings("<S key='Q'/>"), false},
      {"an unquoted value", InSettings("<S key=Q/>"), false},
      {"a bare attribute word", InSettings("<S key=\"Q\" x=\"1\"z/>"), false},
      {"an odd quote", InSettings("<S key=\"Locale value=\"zh_CN\"/>"), false},
      {"text after an empty-element tag", InSettings("<S/>tail"), false},
  };
  for (const Case& c : cases) {
    // The cases are about markup, so every one must pass the encoding decision; ASSERT stops a
    // case that does not.
    const std::optional<LoadableContent> loadable = DecideFileEncoding(c.content, kGbkCodePage);
    ASSERT_TRUE(loadable) << c.name;
    XmlDocument document;
    // A load failure counts only as an unfaithful result, and continue skips the rewrite check,
    // which needs a loaded document.
    if (!document.LoadFromBytes(loadable->content, loadable->utf8)) {
      EXPECT_FALSE(c.faithful) << c.name << ": does not even load";
      continue;
    }
    // The check gets the same bytes and UTF-8 flag that loading used, so it compares the document
    // with exactly what was parsed.
    EXPECT_EQ(CanRewriteFaithfully(document, loadable->content, loadable->utf8), c.faithful) << c.name;
  }
}

}  // namespace
}  // namespace wexlor
