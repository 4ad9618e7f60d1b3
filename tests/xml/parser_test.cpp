/*
 * Pins down how LoadFromBytes turns bytes into the flat node table. Elements are numbered from 1
 * upward in the order they close, each links to its parent and lists its children in document
 * order, and rootNode is the highest index, or 0 when nothing is stored. Other tests cover
 * attribute reading, CDATA restoration, encoding conversion and the optional quote-aware split. A
 * failed load must empty the document, including state left by an earlier load. SplitOutsideQuotes
 * and ReadEndTagName are also tested directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/xml_document.h"

namespace wexlor {
namespace {

// What a loaded element must hold; its NodeIndex is its place in the list.
struct Element {
  Text name;
  Text text;
  std::vector<NodeIndex> children;
  // 0 for an element that no loaded element lists as a child.
  NodeIndex parent;
};

// The index a node carries must equal its vector position plus one. The ASSERT on size returns
// from this helper only, so a mismatch skips the per-element loop without ending the calling test.
void ExpectElements(const XmlDocument& doc, const std::vector<Element>& expected,
                    const char* caseName) {
  ASSERT_EQ(doc.nodes.size(), expected.size()) << caseName;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const XmlNode& node = doc.nodes[i];
    const Element& want = expected[i];
    const NodeIndex index = static_cast<NodeIndex>(i + 1);
    EXPECT_EQ(node.index, index) << caseName << ", element " << index;
    EXPECT_EQ(node.name, want.name) << caseName << ", element " << index;
    EXPECT_EQ(node.text, want.text) << caseName << ", element " << index;
    EXPECT_EQ(node.children, want.children) << caseName << ", element " << index;
    EXPECT_EQ(node.parent, want.parent) << caseName << ", element " << index;
  }
}

struct LoadCase {
  const char* name;
  Bytes source;
  std::vector<Element> elements;
  NodeIndex rootNode;
};

TEST(LoadFromBytes, NumbersElementsAsTheyCloseAndLinksThem) {
  // Rules the table fixes: blank-only text becomes empty, other text keeps its blanks, and blank
  // text after a child's end tag is dropped. Elements left open are not stored, so their children
  // get no parent. After a tag with attributes, a > in the text joins the last attribute, so only
  // y remains as text.
  const LoadCase cases[] = {
      {"declaration, comment, two empty children",
       "<?xml version=\"1.0\"?>\r\n<!-- note -->\r\n<root><x/><y/></root>",
       {{"x", "", {}, 3}, {"y", "", {}, 3}, {"root", "", {1, 2}, 0}},
       3},
      {"nesting", "<a><b><c></c></b></a>",
       {{"c", "", {}, 2}, {"b", "", {1}, 3}, {"a", "", {2}, 0}},
       3},
      {"children in document order", "<r><p><q/></p><s/></r>",
       {{"q", "", {}, 2}, {"p", "", {1}, 4}, {"s", "", {}, 4}, {"r", "", {2, 3}, 0}},
       4},
      {"whitespace-only text is emptied", "<a>\r\n\t<b> \n </b>\n</a>",
       {{"b", "", {}, 2}, {"a", "", {1}, 0}},
       2},
      {"other text is kept whole", "<a>  hello </a>", {{"a", "  hello ", {}, 0}}, 1},
      {"text runs only up to the next <", "<a>head<b/>tail</a>",
       {{"b", "", {}, 2}, {"a", "head", {1}, 0}},
       2},
      {"CDATA section restored into the text", "<a><![CDATA[<x> & ]]> y</a>",
       {{"a", "<x> & ", {}, 0}},
       1},
      {"empty text", "", {}, 0},
      {"whitespace only", " \r\n\t", {}, 0},
      {"declaration and comments only", "<?xml version=\"1.0\"?><!-- a --><!DOCTYPE x>", {}, 0},
      {"two top-level elements", "<a/><b></b>", {{"a", "", {}, 0}, {"b", "", {}, 0}}, 2},
      {"element left open", "<a><b/><c></c>", {{"b", "", {}, 0}, {"c", "", {}, 0}}, 2},
      {"end tag with blanks before >", "<a></a \r\n\t>", {{"a", "", {}, 0}}, 1},
      {"end tag with blanks after the slash", "<a></ a>", {{"a", "", {}, 0}}, 1},
      {"text after an end tag that is only blank", "<a><b></b>\n  </a>",
       {{"b", "", {}, 2}, {"a", "", {1}, 0}},
       2},
      {"references stay as written", "<a>&lt;&#60;&amp;</a>", {{"a", "&lt;&#60;&amp;", {}, 0}},
       1},
      {"> in the text joins the last attribute", "<a b=\"1\">x>y</a>", {{"a", "y", {}, 0}}, 1},
      {"byte-order mark of a converted text turns into a passed-over ?",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", {{"a", "", {}, 0}}, 1},
      {"processing instruction passed over", "<a><?pi x?>t</a>", {{"a", "", {}, 0}}, 1},
  };
  // Every case must load, and a load that stores no elements still succeeds with rootNode 0.
  for (const LoadCase& c : cases) {
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromBytes(c.source)) << c.name;
    ExpectElements(doc, c.elements, c.name);
    EXPECT_EQ(doc.rootNode, c.rootNode) << c.name;
    EXPECT_TRUE(doc.deletedNodes.empty()) << c.name;
  }
}

TEST(LoadFromBytes, ReadsAttributesOfStartAndEmptyElementTags) {
  XmlDocument doc;
  // Values keep entity references as written, as a&amp;b shows, and blanks around = are accepted.
  ASSERT_TRUE(doc.LoadFromBytes(
      "<Settings version=\"2\">\n"
      "  <Setting key=\"EnableDownloaderSafeMode\" value=\"true\" type=\"1\"/>\n"
      "  <Setting key = \"a&amp;b\" value=\"x y\"></Setting>\n"
      "</Settings>\n"));
  // Attributes belong to elements in closing order: the two Setting elements are 1 and 2, and
  // Settings is 3.
  ASSERT_EQ(doc.nodes.size(), 3u);
  EXPECT_EQ(doc.nodes[0].attributes, (AttributeList{{"key", "EnableDownloaderSafeMode"},
                                                    {"value", "true"},
                                                    {"type", "1"}}));
  EXPECT_EQ(doc.nodes[1].attributes, (AttributeList{{"key", "a&amp;b"}, {"value", "x y"}}));
  EXPECT_EQ(doc.nodes[2].attributes, (AttributeList{{"version", "2"}}));
  EXPECT_EQ(doc.rootNode, 3);
}

TEST(LoadFromBytes, KeepsTheSectionsAndMarkerOfTheLoad) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes("<a><![CDATA[1]]></a><b><![CDATA[<2>]]></b>"));
  // Section contents are kept in the order they appear, and the text of the element that held a
  // section gets its content back.
  EXPECT_EQ(doc.cdataTexts, (std::vector<Bytes>{"1", "<2>"}));
  EXPECT_EQ(doc.cdataMarker.size(), 6u);
  EXPECT_EQ(doc.nodes.at(1).text, "<2>");
}

// A UTF-8 declaration or the force flag makes the text arrive in code page 936; without either it
// stays UTF-8. A gb2312 declaration is never converted, even when forced.
TEST(LoadFromBytes, ConvertsUtf8WhenDeclaredOrForced) {
  const Bytes utf8Body = "<a>\xE4\xB8\xAD\xE6\x96\x87</a>";  // 中文
  const Text gbkText = "\xD6\xD0\xCE\xC4";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Body));
  EXPECT_EQ(doc.nodes.at(0).text, gbkText);
  ASSERT_TRUE(doc.LoadFromBytes(utf8Body, true));
  EXPECT_EQ(doc.nodes.at(0).text, gbkText);
  ASSERT_TRUE(doc.LoadFromBytes(utf8Body));
  EXPECT_EQ(doc.nodes.at(0).text, "\xE4\xB8\xAD\xE6\x96\x87");
  ASSERT_TRUE(doc.LoadFromBytes("<?xml encoding=\"gb2312\"?><a>" + gbkText + "</a>", true));
  EXPECT_EQ(doc.nodes.at(0).text, gbkText);
}

TEST(LoadFromBytes, SplitsOutsideQuotesOnlyWhenAsked) {
  const Bytes source = "<a b=\"x<y\">t</a>";
  XmlDocument doc;
  // Without the split, a < inside a quoted value cuts the tag and the load fails; with it, the
  // value keeps the <.
  EXPECT_FALSE(doc.LoadFromBytes(source));
  ASSERT_TRUE(doc.LoadFromBytes(source, false, true));
  ASSERT_EQ(doc.nodes.size(), 1u);
  EXPECT_EQ(doc.nodes[0].attributes, (AttributeList{{"b", "x<y"}}));
  EXPECT_EQ(doc.nodes[0].text, "t");

  // A lone double quote in text stops every later "<" from cutting.
  const Bytes loneQuote = "<r><a>x\"y</a><b/></r>";
  ASSERT_TRUE(doc.LoadFromBytes(loneQuote));
  EXPECT_EQ(doc.rootNode, 3);
  // With the split, everything after the lone quote stays in one piece, and the load reports
  // success with an empty table.
  ASSERT_TRUE(doc.LoadFromBytes(loneQuote, false, true));
  EXPECT_EQ(doc.rootNode, 0);
  EXPECT_EQ(doc.GetNodeCount(), 0);
}

TEST(LoadFromBytes, FailsCleanlyAndLeavesTheDocumentEmpty) {
  // Failures include unbalanced or mismatched end tags, names that differ only in case, non-blank
  // text after a child's end tag, and bare words without =. A UTF-8 byte-order mark also fails
  // when no conversion takes place.
  const struct {
    const char* name;
    Bytes source;
  } cases[] = {
      {"text without any tag", "just text"},
      {"piece without >", "<a><b</a>"},
      {"unfinished last tag", "<a></a><b"},
      {"slash before the > of an end tag", "<a></a/>"},
      {"end tag with nothing open", "</a>"},
      {"end tag after everything closed", "<a></a></a>"},
      {"end tag of another element", "<a><b></a></b>"},
      {"names differ in letter case", "<a></A>"},
      {"text after a child's end tag", "<a><b></b>tail</a>"},
      {"> in the text of a tag without attributes", "<a>x>y</a>"},
      {"bare word in a start tag", "<a selected></a>"},
      {"bare word in an empty-element tag", "<a><b c/></a>"},
      {"< inside a quoted value", "<a b=\"x<y\">t</a>"},
      {"< inside a comment", "<a><!-- <b/> --></a>"},
      {"byte-order mark of a text left unconverted", "\xEF\xBB\xBF<a/>"},
      {"unterminated CDATA section", "<a><![CDATA[x</a>"},
  };
  for (const auto& c : cases) {
    XmlDocument doc;
    // Each case starts from a loaded document that holds a CDATA section, so the checks show that
    // a failing load clears that state as well as the nodes.
    ASSERT_TRUE(doc.LoadFromBytes("<old><![CDATA[kept]]><x/></old>")) << c.name;
    // Puts an entry into deletedNodes directly, so the empty check below proves the failed load
    // cleared it.
    doc.deletedNodes.PushBack(1);
    EXPECT_FALSE(doc.LoadFromBytes(c.source)) << c.name;
    EXPECT_TRUE(doc.nodes.empty()) << c.name;
    EXPECT_TRUE(doc.cdataTexts.empty()) << c.name;
    EXPECT_EQ(doc.cdataMarker, "") << c.name;
    EXPECT_EQ(doc.rootNode, 0) << c.name;
    EXPECT_TRUE(doc.deletedNodes.empty()) << c.name;
  }
}

// A second load replaces the table, the CDATA texts and the deleted list, and c gets index 1
// again.
TEST(LoadFromBytes, ReplacesThePreviousContent) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes("<a><![CDATA[1]]><b/></a>"));
  doc.deletedNodes.PushBack(1);
  ASSERT_TRUE(doc.LoadFromBytes("<c/>"));
  ExpectElements(doc, {{"c", "", {}, 0}}, "second load");
  EXPECT_TRUE(doc.cdataTexts.empty());
  EXPECT_TRUE(doc.deletedNodes.empty());
  EXPECT_EQ(doc.rootNode, 1);
}

// Elements are numbered in closing order, so the innermost is 1 with parent 2, and the outermost
// is kDepth with the single child kDepth - 1.
TEST(LoadFromBytes, LoadsAMillionLevelsWithoutRecursion) {
  constexpr int kDepth = 1'000'000;
  Bytes source;
  // Each level adds seven bytes: three for <a> and four for </a>.
  source.reserve(7 * kDepth);
  for (int i = 0; i < kDepth; ++i) source += "<a>";
  for (int i = 0; i < kDepth; ++i) source += "</a>";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes(source));
  ASSERT_EQ(doc.GetNodeCount(), kDepth);
  EXPECT_EQ(doc.rootNode, kDepth);
  EXPECT_EQ(doc.nodes.front().parent, 2);
  EXPECT_TRUE(doc.nodes.front().children.empty());
  EXPECT_EQ(doc.nodes.back().parent, 0);
  EXPECT_EQ(doc.nodes.back().children, (std::vector<NodeIndex>{kDepth - 1}));
}

// Every section holds a < that must not cut the tag split. The c element number i closes i-th and
// so gets index i, and r closes last.
TEST(LoadFromBytes, LoadsManyCdataSections) {
  constexpr int kSections = 100'000;
  Bytes source = "<r>";
  for (int i = 1; i <= kSections; ++i) {
    source += "<c><![CDATA[<" + std::to_string(i) + ">]]></c>";
  }
  source += "</r>";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes(source));
  ASSERT_EQ(doc.GetNodeCount(), kSections + 1);
  ASSERT_EQ(doc.cdataTexts.size(), static_cast<std::size_t>(kSections));
  for (int i = 1; i <= kSections; ++i) {
    ASSERT_EQ(doc.nodes[static_cast<std::size_t>(i) - 1].text, "<" + std::to_string(i) + ">")
        << "section " << i;
  }
  EXPECT_EQ(doc.nodes.back().children.size(), static_cast<std::size_t>(kSections));
}

// The result vector is overwritten, not appended to, and "stale" shows that. Only a one-byte
// delimiter cuts, and only outside double quotes. An unbalanced quote keeps the rest in one piece,
// and empty data still gives one empty piece.
TEST(SplitOutsideQuotes, CutsAtTheDelimiterOutsideDoubleQuotes) {
  const struct {
    const char* name;
    Bytes data;
    Bytes delimiter;
    std::vector<ByteView> pieces;
  } cases[] = {
      {"every delimiter", "a<b<c", "<", {"a", "b", "c"}},
      {"empty pieces at both ends", "<a<", "<", {"", "a", ""}},
      {"quoted delimiter", "a\"<\"b<c", "<", {"a\"<\"b", "c"}},
      {"unbalanced quote", "x\"<y<z", "<", {"x\"<y<z"}},
      {"empty data", "", "<", {""}},
      {"other one-byte delimiter", "a,b\",\"", ",", {"a", "b\",\""}},
      {"two-byte delimiter never matches", "a<<b", "<<", {"a<<b"}},
      {"empty delimiter never matches", "a<b", "", {"a<b"}},
  };
  const XmlDocument doc;
  for (const auto& c : cases) {
    std::vector<ByteView> pieces = {"stale"};
    doc.SplitOutsideQuotes(c.data, c.delimiter, pieces);
    EXPECT_EQ(pieces, c.pieces) << c.name;
  }
}

// Every blank, slash and > is dropped while other bytes are kept wherever they stand, so /b>tail
// gives btail. Reading stops at a zero byte, so the last case gives a.
TEST(ReadEndTagName, DropsBlanksSlashesAndGreaterThanSigns) {
  const struct {
    Bytes piece;
    Text name;
  } cases[] = {
      {"/a>", "a"},
      {"/a \r\n\t>", "a"},
      {"/ a>\n  ", "a"},
      {"/b>tail", "btail"},
      {"/a/b>c>", "abc"},
      {Bytes("/a") + '\0' + "b>", "a"},
  };
  const XmlDocument doc;
  for (const auto& c : cases) {
    Text name = "stale";
    EXPECT_TRUE(doc.ReadEndTagName(c.piece, name));
    EXPECT_EQ(name, c.name) << c.piece;
  }
}

}  // namespace
}  // namespace wexlor
