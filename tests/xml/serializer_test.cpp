/*
 * Checks the writer on hand-built tables. GetXmlText writes a fixed declaration and then the
 * document element, with no added whitespace and an end tag even for an empty element. A text is
 * written as is, or wrapped whole in one CDATA section when it holds a "<" that stands as its own
 * character. Attributes are written unescaped in stored order, invalid children are skipped, and
 * nothing is written without a named valid root. AppendNodeXml writes one subtree, replacing the
 * output only for node 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "document_builder.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

const Text kDeclaration = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";

TEST(GetXmlText, WritesTheDocumentWithoutAddedWhitespace) {
  XmlDocument doc = MakeDocument({{"b"}, {"a", {1}, {{"x", "1"}}, "t"}}, 2);
  // Record b has no text or children, yet it is written as "<b></b>" rather than as an
  // empty-element tag.
  EXPECT_EQ(doc.GetXmlText(), kDeclaration + "<a x=\"1\">t<b></b></a>");
}

TEST(GetXmlText, WritesTextsPlainOrInOneCdataSection) {
  struct Case {
    const char* name;
    Text text;
    Text written;
  };
  // In "x\xB0<y" the byte after "x" opens a pair, so the "<" is its second byte and the text stays
  // plain. In "\xB0\xB0<" the pair is already complete, so the "<" is its own character and causes
  // wrapping.
  const Case cases[] = {
      {"empty", "", ""},
      {"plain", "hello world", "hello world"},
      {"whitespace kept", "\r\n  x  ", "\r\n  x  "},
      {"no escaping of > & quotes", "a>b&amp;\"'", "a>b&amp;\"'"},
      {"a < is wrapped", "a<b", "<![CDATA[a<b]]>"},
      {"an inner ]]> is not split", "<x>]]>y", "<![CDATA[<x>]]>y]]>"},
      {"< as second byte of a double-byte character", "\xB0<", "\xB0<"},
      {"< after a whole double-byte character", "\xB0\xB0<", "<![CDATA[\xB0\xB0<]]>"},
      {"< after a lone lead byte would be second byte", "x\xB0<y", "x\xB0<y"},
  };
  for (const Case& c : cases) {
    XmlDocument doc = MakeDocument({{"a", {}, {}, c.text}}, 1);
    EXPECT_EQ(doc.GetXmlText(), kDeclaration + "<a>" + c.written + "</a>") << c.name;
  }
}

TEST(GetXmlText, WritesAttributesAsStoredInOrder) {
  struct Case {
    const char* name;
    AttributeList attributes;
    Text written;
  };
  // Even a double quote inside a value is written unchanged between the quotes.
  const Case cases[] = {
      {"none", {}, "<a>"},
      {"empty value", {{"k", ""}}, "<a k=\"\">"},
      {"order kept, duplicates kept", {{"z", "1"}, {"a", "2"}, {"z", "3"}}, "<a z=\"1\" a=\"2\" z=\"3\">"},
      {"no escaping", {{"k", "a\"b<&"}}, "<a k=\"a\"b<&\">"},
      {"empty name", {{"", "v"}}, "<a =\"v\">"},
  };
  for (const Case& c : cases) {
    XmlDocument doc = MakeDocument({{"a", {}, c.attributes}}, 1);
    EXPECT_EQ(doc.GetXmlText(), kDeclaration + c.written + "</a>") << c.name;
  }
}

TEST(GetXmlText, SkipsInvalidChildrenAndKeepsChildOrder) {
  // Child 9 lies outside the four-record table and child 2 is deleted below, so only 3 and 1 are
  // written, in that order.
  XmlDocument doc = MakeDocument({{"c1"}, {"gone"}, {"c3", {}, {}, "x"}, {"r", {3, 2, 9, 1}}}, 4);
  doc.MarkDeleted(2);
  EXPECT_EQ(doc.GetXmlText(), kDeclaration + "<r><c3>x</c3><c1></c1></r>");
}

// An empty table, an unnamed document element, a deleted one and a cleared table all give an empty
// string.
TEST(GetXmlText, IsEmptyWithoutANamedValidRoot) {
  XmlDocument empty;
  EXPECT_EQ(empty.GetXmlText(), "");

  XmlDocument unnamed = MakeDocument({{"child"}, {"", {1}}}, 2);
  EXPECT_EQ(unnamed.GetXmlText(), "");

  XmlDocument deletedRoot = MakeDocument({{"r"}}, 1);
  deletedRoot.MarkDeleted(1);
  EXPECT_EQ(deletedRoot.GetXmlText(), "");

  XmlDocument cleared = MakeDocument({{"r"}}, 1);
  cleared.Clear();
  EXPECT_EQ(cleared.GetXmlText(), "");
}

TEST(AppendNodeXml, NodeZeroReplacesTheOutputOtherNodesAppend) {
  XmlDocument doc = MakeDocument({{"b", {}, {}, "t"}, {"a", {1}}}, 2);
  struct Case {
    const char* name;
    NodeIndex node;
    Text output;
  };
  // Only node 0 replaces the output and adds the declaration. Indexes 1 and 2 append their
  // subtree, and indexes outside 1 to 2 append nothing.
  const Case cases[] = {
      {"node 0 discards what was there", 0, kDeclaration + "<a><b>t</b></a>"},
      {"document element by its index appends", 2, "old<a><b>t</b></a>"},
      {"child appends without declaration", 1, "old<b>t</b>"},
      {"index outside the table appends nothing", 3, "old"},
      {"negative index appends nothing", -1, "old"},
  };
  for (const Case& c : cases) {
    Text output = "old";
    doc.AppendNodeXml(c.node, output);
    EXPECT_EQ(output, c.output) << c.name;
  }
}

TEST(AppendNodeXml, NodeZeroWithoutANamedRootLeavesTheOutputAlone) {
  // Without a named root, node 0 keeps "old" instead of discarding it.
  XmlDocument doc = MakeDocument({{""}}, 1);
  Text output = "old";
  doc.AppendNodeXml(0, output);
  EXPECT_EQ(output, "old");
}

TEST(GetXmlText, WritesAMillionLevelsInOrder) {
  constexpr std::size_t kDepth = 1000000;
  XmlDocument doc = MakeChain(kDepth);
  // Record 1 is the innermost element of the chain, which is why its text ends up between the
  // opening and closing runs.
  doc.nodes[0].text = "leaf";
  Text expected = kDeclaration;
  for (std::size_t level = 0; level < kDepth; ++level) expected += "<e>";
  expected += "leaf";
  for (std::size_t level = 0; level < kDepth; ++level) expected += "</e>";
  // Compared as a whole so that a failure does not print megabytes.
  EXPECT_TRUE(doc.GetXmlText() == expected);
}

}  // namespace
}  // namespace wexlor
