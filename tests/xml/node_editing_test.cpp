/*
 * Exercises the editing calls of XmlDocument on small tables built by MakeDocument, where each
 * entry's position gives its 1-based index and the last argument names the document element.
 * ModifyNode replaces the parts it is handed and can move an element among its siblings.
 * InsertNode appends an empty element, taking positions from deletedNodes before growing the
 * table. RemoveNode unlinks an element from its parent and records its subtree, while MarkDeleted
 * only records. Refused calls are checked to leave both the node table and the deleted list
 * exactly as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "document_builder.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

// Copies deletedNodes in iteration order into a vector, so whole lists compare and print with
// EXPECT_EQ.
std::vector<NodeIndex> DeletedInOrder(const XmlDocument& doc) {
  return {doc.deletedNodes.begin(), doc.deletedNodes.end()};
}

// r (5) holds a, b, c, d (1 to 4); x (6) is a second top-level element.
XmlDocument MakeFourSiblings() {
  return MakeDocument({{"a"}, {"b"}, {"c"}, {"d"}, {"r", {1, 2, 3, 4}}, {"x"}}, 5);
}

// A move swaps the element with the sibling offset places away in the parent's child list, and the
// elements between keep their places: "first by +2" gives c, b, a, d. A target outside the list
// leaves the order alone, and the call still returns true.
TEST(ModifyNode, MoveSwapsWithTheSiblingAtTheTargetOrLeavesAllInPlace) {
  using Names = std::vector<Text>;
  struct Case {
    const char* name;
    NodeIndex element;
    std::int32_t offset;
    Names expected;
  };
  const Names unchanged{"a", "b", "c", "d"};
  // INT32_MAX and INT32_MIN added to a position must not land inside the list. Elements 5 and 6
  // are listed by no parent, so there is no sibling list to move them in.
  const Case cases[] = {
      {"first by +2", 1, 2, {"c", "b", "a", "d"}},
      {"last by -3", 4, -3, {"d", "b", "c", "a"}},
      {"first by +1", 1, 1, {"b", "a", "c", "d"}},
      {"first by +3 to the end", 1, 3, {"d", "b", "c", "a"}},
      {"middle by -1", 3, -1, {"a", "c", "b", "d"}},
      {"by 0", 2, 0, unchanged},
      {"past the last", 1, 5, unchanged},
      {"one past the last", 2, 3, unchanged},
      {"before the first", 1, -1, unchanged},
      {"largest offset", 4, INT32_MAX, unchanged},
      {"smallest offset", 1, INT32_MIN, unchanged},
      {"document element, not listed anywhere", 5, 1, unchanged},
      {"other top-level element, not listed anywhere", 6, -1, unchanged},
  };
  for (const Case& c : cases) {
    XmlDocument doc = MakeFourSiblings();
    // The three null pointers keep name, text and attributes as they are, so only the offset acts.
    EXPECT_TRUE(doc.ModifyNode(c.element, nullptr, nullptr, nullptr, c.offset)) << c.name;
    EXPECT_EQ(ChildNames(doc, 5), c.expected) << c.name;
  }
}

// Each non-null pointer replaces its part whole and each null one keeps it, so children, parent
// and index stay as they were.
TEST(ModifyNode, ReplacesExactlyTheSelectedParts) {
  XmlDocument doc = MakeDocument({{"child"}, {"e", {1}, {{"x", "1"}, {"y", "2"}}, "t"}, {"r", {2}}}, 3);
  const XmlNode before = doc.nodes[1];
  const AttributeList replacement{{"type", "1"}, {"value", "false"}, {"key", "EnableDownloaderSafeMode"}};

  ASSERT_TRUE(doc.ModifyNode(2, nullptr, nullptr, &replacement, std::nullopt));
  XmlNode expected = before;
  expected.attributes = replacement;
  EXPECT_EQ(doc.nodes[1], expected);

  const Text name = "renamed";
  const Text text = "new text";
  ASSERT_TRUE(doc.ModifyNode(2, &name, &text, nullptr, std::nullopt));
  expected.name = name;
  expected.text = text;
  EXPECT_EQ(doc.nodes[1], expected);

  // A pointer to an empty list still counts as chosen and clears the attributes, unlike a null
  // pointer.
  const AttributeList none;
  ASSERT_TRUE(doc.ModifyNode(2, nullptr, nullptr, &none, std::nullopt));
  EXPECT_TRUE(doc.nodes[1].attributes.empty());
}

// Index 0 stands for the document element, here element 5 at vector position 4.
TEST(ModifyNode, ZeroNamesTheDocumentElement) {
  XmlDocument doc = MakeFourSiblings();
  const Text name = "Settings";
  ASSERT_TRUE(doc.ModifyNode(0, &name, nullptr, nullptr, std::nullopt));
  EXPECT_EQ(doc.nodes[4].name, "Settings");
}

TEST(ModifyNode, RefusesInvalidIndexesAndChangesNothing) {
  const Text name = "changed";
  // -1 and 7 lie outside the six-element table, and 2 is inside it but marked deleted; all three
  // are refused.
  for (NodeIndex invalid : {-1, 7, 2}) {
    XmlDocument doc = MakeFourSiblings();
    doc.MarkDeleted(2);
    const std::vector<XmlNode> before = doc.nodes;
    EXPECT_FALSE(doc.ModifyNode(invalid, &name, &name, nullptr, 1)) << invalid;
    EXPECT_EQ(doc.nodes, before) << invalid;
  }
  // With no document element, 0 has nothing to stand for, so the call fails.
  XmlDocument empty;
  EXPECT_FALSE(empty.ModifyNode(0, &name, nullptr, nullptr, std::nullopt));
}

// An absent or negative parent discards the table, the CDATA texts, the marker and the deleted
// list, and returns 1 for a single empty document element.
TEST(InsertNode, WithoutParentStartsANewDocument) {
  for (std::optional<NodeIndex> parent : {std::optional<NodeIndex>(), std::optional<NodeIndex>(-5)}) {
    XmlDocument doc = MakeFourSiblings();
    doc.cdataTexts.push_back("cdata");
    doc.cdataMarker = "@ABCDE";
    doc.MarkDeleted(1);
    EXPECT_EQ(doc.InsertNode(parent), 1);
    // In brace order the fields are name, text, attributes, children, parent and index, so this is
    // an empty element with no parent at index 1.
    EXPECT_EQ(doc.nodes, (std::vector<XmlNode>{XmlNode{"", "", {}, {}, 0, 1}}));
    EXPECT_EQ(doc.rootNode, 1);
    EXPECT_TRUE(doc.deletedNodes.empty());
    EXPECT_TRUE(doc.cdataTexts.empty());
    EXPECT_TRUE(doc.cdataMarker.empty());
  }
}

// Parent 0 appends the new element under the document element, yet the new element stores 0 as its
// parent; passing 5 stores 5.
TEST(InsertNode, AppendsUnderTheParentKeepingTheParentAsPassed) {
  XmlDocument doc = MakeFourSiblings();
  EXPECT_EQ(doc.InsertNode(0), 7);
  EXPECT_EQ(doc.nodes[6], (XmlNode{"", "", {}, {}, 0, 7}));
  EXPECT_EQ(doc.nodes[4].children, (std::vector<NodeIndex>{1, 2, 3, 4, 7}));

  EXPECT_EQ(doc.InsertNode(5), 8);
  EXPECT_EQ(doc.nodes[7].parent, 5);
  // Any live element can take a child, including the leaf b.
  EXPECT_EQ(doc.InsertNode(2), 9);
  EXPECT_EQ(doc.nodes[8].parent, 2);
  EXPECT_EQ(doc.nodes[1].children, (std::vector<NodeIndex>{9}));
  EXPECT_EQ(doc.rootNode, 5);
}

TEST(InsertNode, RefusesAnInvalidParentAndChangesNothing) {
  // 7 lies past the table and 3 has been removed; both calls return -1 and leave the nodes and the
  // deleted list untouched.
  for (NodeIndex parent : {7, 3}) {
    XmlDocument doc = MakeFourSiblings();
    doc.RemoveNode(3);
    const std::vector<XmlNode> before = doc.nodes;
    EXPECT_EQ(doc.InsertNode(parent), -1) << parent;
    EXPECT_EQ(doc.nodes, before) << parent;
    EXPECT_EQ(DeletedInOrder(doc), (std::vector<NodeIndex>{3})) << parent;
  }
  // An empty document has no document element for 0 to stand for, so InsertNode returns -1 and
  // creates nothing.
  XmlDocument empty;
  EXPECT_EQ(empty.InsertNode(0), -1);
  EXPECT_TRUE(empty.nodes.empty());
}

// Removed positions come back in the order they were deleted: 3, then 7, and only then does the
// table grow to 9. A reused slot becomes an empty element under its new parent, CheckNode rates it
// 1 again, and it is appended at the end of that parent's child list.
TEST(InsertNode, ReusesDeletedPositionsFirstComeFirstServed) {
  XmlDocument doc = MakeDocument(
      {{"a"}, {"b"}, {"c", {}, {{"k", "v"}}, "t"}, {"d"}, {"e"}, {"f"}, {"g"}, {"r", {1, 2, 3, 4, 5, 6, 7}}},
      8);
  doc.RemoveNode(3);
  doc.RemoveNode(7);
  EXPECT_EQ(doc.InsertNode(2), 3);
  EXPECT_EQ(doc.nodes[2], (XmlNode{"", "", {}, {}, 2, 3}));
  EXPECT_EQ(doc.CheckNode(3), 1);
  EXPECT_EQ(doc.InsertNode(0), 7);
  EXPECT_EQ(doc.nodes[6], (XmlNode{"", "", {}, {}, 0, 7}));
  EXPECT_EQ(doc.InsertNode(0), 9);
  EXPECT_EQ(doc.nodes[1].children, (std::vector<NodeIndex>{3}));
  EXPECT_EQ(doc.nodes[7].children, (std::vector<NodeIndex>{1, 2, 4, 5, 6, 7, 9}));
}

// A reused slot drops the children left over from its removal, and the child that is still
// recorded as deleted, 1, is handed out by the next insert.
TEST(InsertNode, AReusedPositionDropsTheOldChildren) {
  XmlDocument doc = MakeDocument({{"leaf"}, {"mid", {1}}, {"r", {2}}}, 3);
  doc.RemoveNode(2);
  EXPECT_EQ(doc.InsertNode(0), 2);
  EXPECT_TRUE(doc.nodes[1].children.empty());
  EXPECT_EQ(doc.InsertNode(2), 1);
  EXPECT_EQ(doc.nodes[1].children, (std::vector<NodeIndex>{1}));
  EXPECT_EQ(doc.nodes[0].parent, 2);
}

// r (7) holds e (5) and s (6); e holds c1 (3, holding g1 1 and g2 2) and c2 (4).
XmlDocument MakeSubtree() {
  return MakeDocument({{"g1"}, {"g2"}, {"c1", {1, 2}}, {"c2"}, {"e", {3, 4}}, {"s"}, {"r", {5, 6}}}, 7);
}

// RemoveNode(5) records e's subtree depth-first, each element before its children in listed order,
// giving 5, 3, 1, 2, 4. Only r's child list changes; the removed elements keep their own parent
// and child fields.
TEST(RemoveNode, UnlinksTheElementAndListsItsSubtreeInPreOrder) {
  XmlDocument doc = MakeSubtree();
  const std::vector<XmlNode> before = doc.nodes;
  doc.RemoveNode(5);
  EXPECT_EQ(DeletedInOrder(doc), (std::vector<NodeIndex>{5, 3, 1, 2, 4}));
  std::vector<XmlNode> expected = before;
  expected[6].children = {6};
  EXPECT_EQ(doc.nodes, expected);
  EXPECT_EQ(doc.rootNode, 7);
}

// When a child is listed twice, only the first listing is removed.
TEST(RemoveNode, UnlinksOnlyTheFirstListing) {
  XmlDocument doc = MakeDocument({{"a"}, {"r", {1, 1}}}, 2);
  doc.RemoveNode(1);
  EXPECT_EQ(doc.nodes[1].children, (std::vector<NodeIndex>{1}));
}

TEST(RemoveNode, RefusesTheDocumentElementAndInvalidIndexes) {
  // Refused cases: the document element 7, the value 0, the already removed 5 and its descendant
  // 3, and 8 and -1, which lie outside the table.
  for (NodeIndex refused : {7, 0, 5, 3, 8, -1}) {
    XmlDocument doc = MakeSubtree();
    doc.RemoveNode(5);
    const std::vector<XmlNode> nodesBefore = doc.nodes;
    const std::vector<NodeIndex> deletedBefore = DeletedInOrder(doc);
    doc.RemoveNode(refused);
    EXPECT_EQ(doc.nodes, nodesBefore) << refused;
    EXPECT_EQ(DeletedInOrder(doc), deletedBefore) << refused;
  }
}

// Element 3 is listed by no parent, so nothing is unlinked, but its subtree 3, 2 is still
// recorded.
TEST(RemoveNode, OfAnotherTopLevelElementOnlyMarksItsSubtree) {
  XmlDocument doc = MakeDocument({{"a"}, {"b"}, {"top", {2}}, {"r", {1}}}, 4);
  const std::vector<XmlNode> before = doc.nodes;
  doc.RemoveNode(3);
  EXPECT_EQ(doc.nodes, before);
  EXPECT_EQ(DeletedInOrder(doc), (std::vector<NodeIndex>{3, 2}));
}

// MarkDeleted appends a subtree without checking for entries already present, so 3, 1 and 2 appear
// twice.
TEST(MarkDeleted, ListsWithoutUnlinkingAndWithoutLookingForRepeats) {
  XmlDocument doc = MakeSubtree();
  const std::vector<XmlNode> before = doc.nodes;
  doc.MarkDeleted(3);
  doc.MarkDeleted(5);
  EXPECT_EQ(DeletedInOrder(doc), (std::vector<NodeIndex>{3, 1, 2, 5, 3, 1, 2, 4}));
  EXPECT_EQ(doc.nodes, before);
}

// Element 2 lists a child 9 that does not exist. 0, -1 and 3 lie outside the two-element table,
// and marking 2 records only 2 and 1.
TEST(MarkDeleted, IgnoresIndexesOutsideTheTable) {
  XmlDocument doc = MakeDocument({{"a"}, {"r", {1, 9}}}, 2);
  for (NodeIndex outside : {0, -1, 3}) {
    doc.MarkDeleted(outside);
    EXPECT_TRUE(doc.deletedNodes.empty()) << outside;
  }
  doc.MarkDeleted(2);
  EXPECT_EQ(DeletedInOrder(doc), (std::vector<NodeIndex>{2, 1}));
}

// The expected order, kDepth down to 1, means the chain's root is kDepth and each element's only
// child is one lower.
TEST(MarkDeleted, HandlesAMillionLevelsInPreOrder) {
  constexpr std::size_t kDepth = 1000000;
  XmlDocument doc = MakeChain(kDepth);
  doc.MarkDeleted(doc.rootNode);
  ASSERT_EQ(doc.deletedNodes.size(), kDepth);
  NodeIndex expected = static_cast<NodeIndex>(kDepth);
  for (NodeIndex listed : doc.deletedNodes) {
    ASSERT_EQ(listed, expected);
    --expected;
  }
}

}  // namespace
}  // namespace wexlor
