/*
 * Checks ReadStartTag, which splits the bytes after "<" into a record's name, attributes and text.
 * The cases fix its cutting as it stands: only spaces separate pieces, tabs and line breaks stay
 * inside names or values, every double quote is dropped from values while single quotes stay, and
 * a piece without "=" makes it return 0. Parent and index are left as they were, while the other
 * fields are replaced. A text that holds the document's cdataMarker with a number is replaced by
 * the matching entry of cdataTexts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "xml/xml_document.h"

namespace wexlor {
namespace {

struct StartTagCase {
  const char* name;
  Bytes piece;  // as it follows "<" in the source
  // When false, as for an empty-element tag, any bytes after ">" are not taken as text.
  bool hasContent;
  // 1 when every piece has "=", 0 when a bare word is met; the record is still filled as far as
  // the cases show.
  int result;
  Text elementName;
  AttributeList attributes;
  Text text;
};

int Read(const XmlDocument& doc, const Bytes& piece, bool hasContent, NodeInfo& record) {
  // Anything past the last ">" is text, so a ">" inside a quoted value ("x>y") stays in the head.
  const std::size_t gtPosition = piece.rfind('>') + 1;
  // The length is passed explicitly so that a zero byte inside the piece reaches the reader; there
  // the value ends at it.
  return doc.ReadStartTag(piece, piece.size(), gtPosition, record, hasContent);
}

TEST(ReadStartTag, CutsTheTagAsTheLoaderAlwaysHas) {
  // "a\tb=\"1\">" has no space, so the whole head becomes the name. In "a b='x y'>" the space
  // inside single quotes splits the pieces, leaving value 'x and a bare y' that returns 0.
  const StartTagCase cases[] = {
      {"bare start tag", "a>", true, 1, "a", {}, ""},
      {"bare empty-element tag", "a/>", false, 1, "a", {}, ""},
      {"two attributes and text", "a b=\"1\" c=\"2\">x", true, 1, "a",
       {{"b", "1"}, {"c", "2"}}, "x"},
      {"spaces around =", "a b = \"1\">", true, 1, "a", {{"b", "1"}}, ""},
      {"spaces around = in an empty-element tag", "a b = \"1\"/>", false, 1, "a",
       {{"b", "1"}}, ""},
      {"space inside quotes", "a b=\"x y\">", true, 1, "a", {{"b", "x y"}}, ""},
      {"single quotes are kept", "a b='x'>", true, 1, "a", {{"b", "'x'"}}, ""},
      {"two spaces", "a  b=\"1\">", true, 1, "a", {{"b", "1"}}, ""},
      {"space before >", "a b=\"1\" >", true, 1, "a", {{"b", "1"}}, ""},
      {"space before />", "a b=\"1\" />", false, 1, "a", {{"b", "1"}}, ""},
      {"tab between name and attribute", "a\tb=\"1\">", true, 1, "a\tb=\"1\"", {}, ""},
      {"line break after the name stays in it", "a\n b=\"1\">", true, 1, "a\n", {{"b", "1"}},
       ""},
      {"space right after <", " a b=\"1\">", true, 1, "", {{"b", "1"}}, ""},
      {"tab between attributes joins them", "a b=\"1\"\tc=\"2\">", true, 1, "a",
       {{"b", "1\tc=2"}}, ""},
      {"line break before > stays in the value", "a b=\"1\"\n>", true, 1, "a", {{"b", "1\n"}},
       ""},
      {"only the first = separates", "a b=\"1=2\">", true, 1, "a", {{"b", "1=2"}}, ""},
      {"every double quote goes", "a b=\"x\"y\"z\">", true, 1, "a", {{"b", "xyz"}}, ""},
      {"unbalanced quote swallows the rest", "a b=\"x c=\"2\">", true, 1, "a",
       {{"b", "x c=2"}}, ""},
      {"repeated name gives two entries", "a b=\"1\" b=\"2\">", true, 1, "a",
       {{"b", "1"}, {"b", "2"}}, ""},
      {"references stay as written", "a b=\"&lt;&#60;\">&amp;", true, 1, "a",
       {{"b", "&lt;&#60;"}}, "&amp;"},
      {"text keeps line break and indentation", "a>\n  ", true, 1, "a", {}, "\n  "},
      {"text after the last >", "a b=\"x>y\">z", true, 1, "a", {{"b", "x>y"}}, "z"},
      {"empty head", ">x", true, 1, "", {}, "x"},
      {"empty-element tag has no text", "a/>x", false, 1, "a", {}, ""},
      {"bare word", "a selected>", true, 0, "a", {}, ""},
      {"bare word after an attribute", "a b=\"1\" c>x", true, 0, "a", {{"b", "1"}}, "x"},
      {"space in single quotes", "a b='x y'>", true, 0, "a", {{"b", "'x"}}, ""},
      {"a zero byte ends the value", Bytes("a b=\"x\0y\"/>", 11), false, 1, "a", {{"b", "x"}}, ""},
  };
  const XmlDocument doc;
  for (const StartTagCase& c : cases) {
    NodeInfo record;
    EXPECT_EQ(Read(doc, c.piece, c.hasContent, record), c.result) << c.name;
    EXPECT_EQ(record.name, c.elementName) << c.name;
    EXPECT_EQ(record.attributes, c.attributes) << c.name;
    EXPECT_EQ(record.text, c.text) << c.name;
  }
}

TEST(ReadStartTag, ReplacesWhatItFillsAndKeepsParentAndIndex) {
  const XmlDocument doc;
  NodeInfo record;
  record.name = "old";
  record.text = "old text";
  record.attributes = {{"x", "1"}, {"y", "2"}};
  record.children = {4, 5};
  record.parent = 7;
  record.index = 9;
  // With hasContent false the text comes back empty, and the old children are cleared.
  EXPECT_EQ(Read(doc, "a b=\"1\">", false, record), 1);
  EXPECT_EQ(record.name, "a");
  EXPECT_EQ(record.text, "");
  EXPECT_EQ(record.attributes, (AttributeList{{"b", "1"}}));
  EXPECT_TRUE(record.children.empty());
  EXPECT_EQ(record.parent, 7);
  EXPECT_EQ(record.index, 9);
}

TEST(ReadStartTag, TextThatHoldsAReferenceBecomesTheSection) {
  XmlDocument doc;
  // "@QHZKA,1." refers to the first entry of cdataTexts.
  doc.cdataMarker = "@QHZKA";
  doc.cdataTexts = {"<b>1</b>"};
  NodeInfo record;
  // The whole text, including the line break, indentation and tail, is replaced by the stored
  // section.
  EXPECT_EQ(Read(doc, "a>\n  @QHZKA,1. tail", true, record), 1);
  EXPECT_EQ(record.text, "<b>1</b>");
  // There is no second entry, so the text is kept as read.
  EXPECT_EQ(Read(doc, "a>\n  @QHZKA,2. tail", true, record), 1);
  EXPECT_EQ(record.text, "\n  @QHZKA,2. tail");
}

}  // namespace
}  // namespace wexlor
