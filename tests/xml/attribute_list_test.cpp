/*
 * Drives XmlDocument::EditAttributeList, which applies a one-text code to a caller's attribute
 * list using a text of name=value pairs. The code + appends, - removes by name, % overwrites names
 * already present, > writes the list into the text, and < replaces the list. A table covers
 * splitting, quotes, the first =, and codes that do nothing. Two further tests check that
 * written-out text reads back in and that the document's own nodes are untouched.
 */
#include <gtest/gtest.h>

#include "node_printers.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

TEST(EditAttributeList, RunsEachCodeOnTheCallersList) {
  struct Case {
    const char* name;
    AttributeList list;
    Text code;
    Text text;
    AttributeList expectedList;
    Text expectedText;
  };
  const AttributeList ab{{"a", "1"}, {"b", "2"}};
  // Blanks around = are removed first, so "a= b=1" becomes "a=b=1", and only the first = splits,
  // giving a the value "b=1". Pieces are split on single spaces; only the last piece has all of
  // its blanks stripped.
  const Case cases[] = {
      {"add to empty", {}, "+", "a=1 b=2", ab, ""},
      {"add keeps quotes", {}, "+", "a=\"1\"", {{"a", "\"1\""}}, ""},
      {"last piece loses inner blanks", {}, "+", "a=\"x y\"", {{"a", "\"xy\""}}, ""},
      {"earlier piece keeps quoted space", {}, "+", "a=\"x y\" b=2", {{"a", "\"x y\""}, {"b", "2"}}, ""},
      {"last piece loses tabs and line breaks", {}, "+", "a=x\ty\r\n", {{"a", "xy"}}, ""},
      {"blanks around = go first", {}, "+", "a = 1", {{"a", "1"}}, ""},
      {"add never merges", {{"a", "1"}}, "+", "a=2", {{"a", "1"}, {"a", "2"}}, ""},
      {"piece without = skipped", {}, "+", "a b=2", {{"b", "2"}}, ""},
      {"only the first = splits", {}, "+", "a=1=2", {{"a", "1=2"}}, ""},
      {"empty name and value", {}, "+", "=", {{"", ""}}, ""},
      {"blank after = joins the next pair", {}, "+", "a= b=1", {{"a", "b=1"}}, ""},
      {"runs of spaces give empty pieces", {}, "+", "a=1   b=2", ab, ""},
      {"double-byte value", {}, "+", "k=\xD6\xD0\xCE\xC4", {{"k", "\xD6\xD0\xCE\xC4"}}, ""},
      {"remove by bare name does nothing", ab, "-", "a", ab, ""},
      {"remove every entry of a name", {{"a", "1"}, {"b", "2"}, {"a", "3"}}, "-", "a=x", {{"b", "2"}}, ""},
      {"remove by name=", {{"a", "1"}, {"b", "2"}}, "-", "a=", {{"b", "2"}}, ""},
      {"remove several names", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, "-", "c=x a=y", {{"b", "2"}}, ""},
      {"remove is case-sensitive", ab, "-", "A=", ab, ""},
      {"remove empty-named entries", {{"", "1"}, {"b", "2"}}, "-", "=", {{"b", "2"}}, ""},
      {"set a value", ab, "%", "b=9", {{"a", "1"}, {"b", "9"}}, ""},
      {"set every entry of a name", {{"a", "1"}, {"a", "2"}}, "%", "a=7", {{"a", "7"}, {"a", "7"}}, ""},
      {"set never adds", ab, "%", "c=9", ab, ""},
      {"later pair wins", ab, "%", "a=5 a=6", {{"a", "6"}, {"b", "2"}}, ""},
      {"set keeps quotes", ab, "%", "a=\"q\"", {{"a", "\"q\""}, {"b", "2"}}, ""},
      {"write out", ab, ">", "ignored=1", ab, " a=\"1\" b=\"2\""},
      {"write out empty list", {}, ">", "x=1", {}, ""},
      {"write out doubles stored quotes", {{"a", "\"1\""}}, ">", "", {{"a", "\"1\""}}, " a=\"\"1\"\""},
      {"replace", ab, "<", "c=3", {{"c", "3"}}, ""},
      {"replace with empty text", ab, "<", "", {}, ""},
      {"unknown code", ab, "*", "a=9", ab, ""},
      {"empty code", ab, "", "a=9", ab, ""},
      {"code is a whole text", ab, "++", "a=9", ab, ""},
  };
  // One document serves every case. The list and text are copied, so each case starts from its own
  // input.
  XmlDocument doc;
  for (const Case& c : cases) {
    AttributeList list = c.list;
    Text text = c.text;
    // List and text are both in-out. Every code other than > leaves the text empty, and > fills
    // it.
    doc.EditAttributeList(0, list, c.code, text);
    EXPECT_EQ(list, c.expectedList) << c.name;
    EXPECT_EQ(text, c.expectedText) << c.name;
  }
}

// > puts quotes around each value, so reading that text back with < yields values that now carry
// quotes; the round trip does not give back the original list.
TEST(EditAttributeList, WriteOutFeedsBackIntoReplace) {
  XmlDocument doc;
  AttributeList list{{"type", "1"}, {"key", "EnableDownloaderSafeMode"}};
  Text text;
  doc.EditAttributeList(0, list, ">", text);
  AttributeList copy;
  doc.EditAttributeList(0, copy, "<", text);
  EXPECT_EQ(copy, (AttributeList{{"type", "\"1\""}, {"key", "\"EnableDownloaderSafeMode\""}}));
  // < also consumes the text it read.
  EXPECT_TRUE(text.empty());
}

TEST(EditAttributeList, LeavesTheDocumentAlone) {
  XmlDocument doc;
  // Adds one node so that there is something to compare; editing a list must leave doc.nodes
  // unchanged.
  doc.InsertNode(std::nullopt);
  const std::vector<XmlNode> before = doc.nodes;
  AttributeList list;
  Text text = "a=1";
  doc.EditAttributeList(0, list, "+", text);
  EXPECT_EQ(doc.nodes, before);
}

}  // namespace
}  // namespace wexlor
