/*
 * Tests the store of loaded elements in XmlDocument. Nodes are numbered from 1 in load order,
 * rootNode holds the document element, and deletedNodes marks numbers that lookups refuse.
 * GetNodeInfo and GetNodeName accept 0 as the document element, while CheckNode refuses 0. Clear
 * and Destroy return the document to the new-document state that ExpectEmpty checks, and Clone
 * yields a copy that shares no state with the original.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "xml/xml_document.h"

namespace wexlor {
namespace {

void ExpectEmpty(const XmlDocument& doc, const char* state) {
  EXPECT_EQ(doc.CheckNode(1), -1) << state;
  EXPECT_EQ(doc.CheckNode(0), -1) << state;
  NodeInfo info;
  // Even 0, the document element, is refused when nothing is loaded.
  EXPECT_FALSE(doc.GetNodeInfo(0, info)) << state;
  EXPECT_FALSE(doc.GetNodeInfo(1, info)) << state;
  EXPECT_EQ(doc.GetNodeName(0), "") << state;
  EXPECT_EQ(doc.GetNodeName(1), "") << state;
  EXPECT_EQ(doc.GetNodeCount(), 0) << state;
  EXPECT_EQ(doc.rootNode, 0) << state;
  EXPECT_TRUE(doc.cdataTexts.empty()) << state;
  EXPECT_EQ(doc.cdataMarker, "") << state;
  EXPECT_TRUE(doc.deletedNodes.empty()) << state;
}

TEST(DocumentStore, NewDocumentIsEmpty) {
  XmlDocument doc;
  ExpectEmpty(doc, "new");
}

// a = 1, b = 2, c = 3, r = 4 (the document element).
constexpr const char* kLoadedSource =
    "<r><a x=\"1\" y=\"2\">t<![CDATA[<c>]]></a><b/><c/></r>";

class LoadedDocument : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(doc.LoadFromBytes(kLoadedSource)); }
  XmlDocument doc;
};

TEST_F(LoadedDocument, ClearAndDestroyLeaveItEmptyAndUsable) {
  // Pushed before Clear so that the test shows Clear also empties deletedNodes; the same is done
  // before Destroy.
  doc.deletedNodes.PushBack(2);
  doc.Clear();
  ExpectEmpty(doc, "cleared");
  ASSERT_TRUE(doc.LoadFromBytes(kLoadedSource));
  doc.deletedNodes.PushBack(2);
  doc.Destroy();
  ExpectEmpty(doc, "destroyed");
  // The document stays usable after Destroy: a reload gives the same numbering, with the root at
  // 4.
  EXPECT_TRUE(doc.LoadFromBytes(kLoadedSource));
  EXPECT_EQ(doc.rootNode, 4);
}

TEST_F(LoadedDocument, CheckNodeTellsRootFromOtherElements) {
  const struct {
    NodeIndex index;
    int expected;
  } cases[] = {
      {INT_MIN, -1}, {-1, -1}, {0, -1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, -1}, {INT_MAX, -1},
  };
  // 1 for a live element that is not the root, 0 for the document element, and -1 for 0, negatives
  // and numbers past the end; 5 is one past the four loaded elements.
  for (const auto& c : cases) EXPECT_EQ(doc.CheckNode(c.index), c.expected) << c.index;
}

TEST_F(LoadedDocument, DeletedElementsAreRefusedButStillCounted) {
  doc.deletedNodes.PushBack(3);
  doc.deletedNodes.PushBack(4);
  NodeInfo info;
  // Deleting 4, the document element, also makes 0 fail, since 0 resolves to the root.
  // GetNodeCount still reports 4 because the entries stay in nodes.
  for (NodeIndex deleted : {3, 4}) {
    EXPECT_EQ(doc.CheckNode(deleted), -1) << deleted;
    EXPECT_FALSE(doc.GetNodeInfo(deleted, info)) << deleted;
    EXPECT_EQ(doc.GetNodeName(deleted), "") << deleted;
  }
  EXPECT_FALSE(doc.GetNodeInfo(0, info));
  EXPECT_EQ(doc.GetNodeName(0), "");
  EXPECT_EQ(doc.CheckNode(2), 1);
  EXPECT_EQ(doc.GetNodeName(2), "b");
  EXPECT_EQ(doc.GetNodeCount(), 4);
}

TEST_F(LoadedDocument, GetNodeInfoCopiesTheWholeRecord) {
  NodeInfo info;
  ASSERT_TRUE(doc.GetNodeInfo(1, info));
  EXPECT_EQ(info.name, "a");
  EXPECT_EQ(info.text, "<c>");  // the reference stands for the whole text
  EXPECT_EQ(info.attributes, (AttributeList{{"x", "1"}, {"y", "2"}}));
  EXPECT_TRUE(info.children.empty());
  // 4 is r, whose own parent is 0.
  EXPECT_EQ(info.parent, 4);
  EXPECT_EQ(info.index, 1);

  ASSERT_TRUE(doc.GetNodeInfo(0, info));
  EXPECT_EQ(info.name, "r");
  EXPECT_TRUE(info.attributes.empty());
  EXPECT_EQ(info.children, (std::vector<NodeIndex>{1, 2, 3}));
  EXPECT_EQ(info.parent, 0);
  EXPECT_EQ(info.index, 4);
}

TEST_F(LoadedDocument, FailedGetNodeInfoEmptiesOnlyAttributesAndChildren) {
  NodeInfo info;  // starts with one empty attribute and one child entry 0
  info.name = "mine";
  info.text = "my text";
  info.parent = 8;
  info.index = 9;
  // 5 is past the end. The failed call clears attributes and children but leaves name, text,
  // parent and index as the caller set them.
  EXPECT_FALSE(doc.GetNodeInfo(5, info));
  EXPECT_EQ(info.name, "mine");
  EXPECT_EQ(info.text, "my text");
  EXPECT_TRUE(info.attributes.empty());
  EXPECT_TRUE(info.children.empty());
  EXPECT_EQ(info.parent, 8);
  EXPECT_EQ(info.index, 9);
}

TEST_F(LoadedDocument, CopiesHandedOutAreDetached) {
  NodeInfo info;
  ASSERT_TRUE(doc.GetNodeInfo(1, info));
  info.name = "changed";
  info.attributes.clear();
  EXPECT_EQ(doc.GetNodeName(1), "a");
  // nodes is zero-based, so nodes[0] holds element 1.
  EXPECT_EQ(doc.nodes[0].attributes.size(), 2u);

  Text name = doc.GetNodeName(1);
  doc.nodes[0].name = "renamed";
  doc.nodes[0].attributes[0].value = "9";
  EXPECT_EQ(name, "a");
  EXPECT_EQ(info.name, "changed");
}

TEST_F(LoadedDocument, GetNodeNameIsEmptyWhileThereIsNoRoot) {
  // With rootNode at 0, even element 1, still present in nodes, yields no name.
  doc.rootNode = 0;
  EXPECT_EQ(doc.GetNodeName(1), "");
  EXPECT_EQ(doc.GetNodeName(0), "");
}

TEST_F(LoadedDocument, CloneSharesNothing) {
  doc.deletedNodes.PushBack(2);
  const std::unique_ptr<XmlDocument> copy = doc.Clone();
  // Saved before Clear empties the original's marker.
  const Bytes marker = doc.cdataMarker;
  doc.Clear();
  ExpectEmpty(doc, "original after Clear");

  EXPECT_EQ(copy->GetNodeCount(), 4);
  EXPECT_EQ(copy->rootNode, 4);
  EXPECT_EQ(copy->GetNodeName(0), "r");
  EXPECT_EQ(copy->cdataTexts, (std::vector<Bytes>{"<c>"}));
  EXPECT_EQ(copy->cdataMarker, marker);
  // The deleted mark was cloned too: 2 is refused in the copy.
  EXPECT_EQ(copy->CheckNode(2), -1);
  EXPECT_EQ(copy->deletedNodes.size(), 1u);

  // Reloading the original and renaming the copy's first element must leave each other untouched;
  // element 3 of the copy is still c.
  ASSERT_TRUE(doc.LoadFromBytes("<z/>"));
  copy->nodes[0].name = "changed";
  EXPECT_EQ(doc.GetNodeName(1), "z");
  EXPECT_EQ(copy->GetNodeName(3), "c");
}

}  // namespace
}  // namespace wexlor
