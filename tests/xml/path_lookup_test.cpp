/*
 * Checks how XmlDocument turns slash-separated paths into record indexes and back, and how GetNode
 * copies the record it finds. A step is an element name matched case for case, "@n" for the n-th
 * child (1-based) or "@#n" for a record's absolute index, and a failed lookup gives -1. At the top
 * level only the document element is found: "Other" and "@2" fail even though record 8 exists.
 * Most tests share one nine-record fixture, and some first mark records deleted or move one.
 * GetNodePath results are then fed back through FindNodeIndex and GetNode to check that they lead
 * to the same record.
 */
#include <gtest/gtest.h>

#include <string>

#include "document_builder.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

// Settings (9) holds Setting (3), Setting (4), Group (2, holding Item 1), and
// three children whose names test the path splitter: 0xB0 0x2F, 0xB0 0xB0 and
// the empty name. Other (8) is a second top-level element.
class PathLookup : public ::testing::Test {
 protected:
  // Entry k becomes record k, and the final 9 makes record 9 the document element, so the children
  // of Settings are listed in the order 3, 4, 2, 5, 6, 7 rather than in index order.
  XmlDocument doc = MakeDocument(
      {
          {"Item", {}, {}, "deep"},
          {"Group", {1}},
          {"Setting", {}, {{"key", "A"}}},
          {"Setting", {}, {{"key", "B"}}},
          {"\xB0/"},
          {"\xB0\xB0"},
          {""},
          {"Other"},
          {"Settings", {3, 4, 2, 5, 6, 7}},
      },
      9);
};

TEST_F(PathLookup, FindNodeIndexResolvesEveryStepForm) {
  struct Case {
    const char* path;
    NodeIndex expected;
  };
  // A trailing slash adds no step ("Settings/" is 9), but "Settings//" has an empty step that
  // matches the empty-named child 7. Ordinals are read with ReadStepNumber, so "@2x" and "@+2" are
  // both 2. Only the literal "@#0" names the document element: "@#00" and "@# 0" fail. "@#-3/@1"
  // gives 9 because a negative step is passed on and counts as no context. A slash byte that
  // directly follows a lead byte stays part of the name, so "\xB0/" is one step.
  const Case cases[] = {
      {"Settings", 9},
      {"settings", -1},
      {"Other", -1},
      {"Settings/", 9},
      {"/Settings", -1},
      {"", -1},
      {"/", -1},
      {"Settings/Setting", 3},
      {"Settings/Group/Item", 1},
      {"Settings/Other", -1},
      {"Settings/Setting/Item", -1},
      {"Settings//", 7},
      {"@1", 9},
      {"@2", -1},
      {"@0", -1},
      {"@1/@2", 4},
      {"Settings/@3/@1", 1},
      {"Settings/@0", -1},
      {"Settings/@6", 7},
      {"Settings/@7", -1},
      {"Settings/@-1", -1},
      {"Settings/@x", -1},
      {"Settings/@2x", 4},
      {"Settings/@ 2", 4},
      {"Settings/@+2", 4},
      {"Settings/@\xA3\xB2", 4},
      {"Settings/@\xA1\xA1" "2", 4},
      {"Settings/@99999999999", -1},
      {"@", -1},
      {"Settings/@", -1},
      {"@#0", 9},
      {"@#00", -1},
      {"@#", -1},
      {"@# 0", -1},
      {"@#\xA3\xB0", -1},
      {"@#5", 5},
      {"@#4x", 4},
      {"@#8", 8},
      {"@#8/@1", -1},
      {"Settings/@#1", 1},
      {"Settings/@#\xA3\xB1", 1},
      {"Settings/@#0/@2", 4},
      {"@#9/Group", 2},
      {"@#10", -1},
      {"@#2147483647", -1},
      {"@#99999999999", -1},
      {"@#-1", -1},
      {"@#-3", -1},
      {"@#-3/@1", 9},
      {"@#-3/Settings", 9},
      {"@#-99999999999/@1", -1},
      {"Settings/\xB0/", 5},
      {"Settings/\xB0/Item", -1},
      {"Settings/\xB0\xB0/", 6},
      {"Settings/\xB0\xB0", 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.FindNodeIndex(c.path), c.expected) << "path \"" << c.path << "\"";
  }
}

// Unlike FindNodeIndex, this reports the document element as 0 rather than 9 and returns a
// negative absolute such as -5 unchanged. Context 0 or anything below -1 acts like the document
// element or no context, while an out-of-table context such as 20 fails even for "@#1".
TEST_F(PathLookup, ResolvePathStepReportsRootAsZeroAndPassesNegativeAbsolutes) {
  struct Case {
    const char* name;
    NodeIndex context;
    const char* step;
    NodeIndex expected;
  };
  const Case cases[] = {
      {"@1 without context", -1, "@1", 0},
      {"@1 without context on root's name", -1, "Settings", 0},
      {"absolute zero", -1, "@#0", 0},
      {"negative absolute", 9, "@#-5", -5},
      {"context 0 stands for the document element", 0, "@2", 4},
      {"context below -1 counts as none", -7, "@1", 0},
      {"invalid context fails even an absolute step", 20, "@#1", -1},
      {"context without children", 3, "Item", -1},
      {"ordinal under a non-root context", 2, "@1", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.ResolvePathStep(c.context, c.step), c.expected) << c.name;
  }
}

TEST_F(PathLookup, DeletedElementsFailAsContextButNotAsLastAbsoluteStep) {
  // Record 2 is Group, the parent of Item 1.
  doc.MarkDeleted(2);
  // A deleted record cannot serve as context, whether it is reached by "@#2" or by its ordinal
  // "@3", so both lookups of its child fail.
  EXPECT_EQ(doc.FindNodeIndex("Settings/@#2/@1"), -1);
  EXPECT_EQ(doc.FindNodeIndex("Settings/@3/@1"), -1);
  // As the last step, an absolute index is returned even when that record is deleted.
  EXPECT_EQ(doc.FindNodeIndex("Settings/@#2"), 2);
}

TEST_F(PathLookup, GetNodeCopiesTheElementFound) {
  NodeInfo info;
  ASSERT_TRUE(doc.GetNode("Settings/@#4", info));
  EXPECT_EQ(static_cast<const XmlNode&>(info), doc.nodes[3]);
  ASSERT_TRUE(doc.GetNode("Settings", info));
  EXPECT_EQ(static_cast<const XmlNode&>(info), doc.nodes[8]);

  // The record is copied out, so editing the copy's name and children leaves record 9 with six
  // children.
  info.name = "changed";
  info.children.push_back(1);
  EXPECT_EQ(doc.nodes[8].name, "Settings");
  EXPECT_EQ(doc.nodes[8].children.size(), 6u);
}

TEST_F(PathLookup, FailedGetNodeEmptiesOnlyAttributesAndChildren) {
  NodeInfo info;
  info.name = "kept";
  info.text = "kept text";
  info.parent = 4;
  info.index = 5;
  // A failed lookup clears only the attribute and child lists; name, text, parent and index keep
  // whatever the caller had put there.
  EXPECT_FALSE(doc.GetNode("Settings/Missing", info));
  EXPECT_EQ(info.name, "kept");
  EXPECT_EQ(info.text, "kept text");
  EXPECT_EQ(info.parent, 4);
  EXPECT_EQ(info.index, 5);
  EXPECT_TRUE(info.attributes.empty());
  EXPECT_TRUE(info.children.empty());
}

TEST_F(PathLookup, GetNodePathGivesPositionsOrEmptyWhereNoPathLeads) {
  // Record 7 still reads "@1/@6" after 6 is deleted, so ordinals count deleted siblings. Record 8
  // has no path because only the document element is reachable at the top.
  doc.MarkDeleted(6);
  struct Case {
    NodeIndex node;
    const char* expected;
  };
  const Case cases[] = {
      {0, "@1"},  {9, "@1"},  {3, "@1/@1"}, {4, "@1/@2"}, {2, "@1/@3"}, {1, "@1/@3/@1"},
      {7, "@1/@6"}, {6, ""}, {8, ""},     {10, ""},     {-1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.GetNodePath(c.node), c.expected) << "node " << c.node;
  }
}

TEST_F(PathLookup, GetNodePathOfAnElementUnderAnInvalidParentIsEmpty) {
  // Record 2 is put straight onto the deleted list; CheckNode still passes record 1, but a path
  // cannot run through its parent.
  doc.deletedNodes.PushBack(2);
  ASSERT_EQ(doc.CheckNode(1), 1);
  EXPECT_EQ(doc.GetNodePath(1), "");
}

TEST_F(PathLookup, GetNodePathLeadsBackToEveryReachableLiveElement) {
  // Moves Group through ModifyNode's last argument first, so the paths are checked on an altered
  // child order as well.
  doc.ModifyNode(2, nullptr, nullptr, nullptr, 2);
  for (NodeIndex k = 1; k <= doc.GetNodeCount(); ++k) {
    Text path = doc.GetNodePath(k);
    // Records without a path, such as 8, are skipped; every record that has one must lead back to
    // itself.
    if (path.empty()) continue;
    EXPECT_EQ(doc.FindNodeIndex(path), k) << "node " << k << " path " << path;
    NodeInfo info;
    ASSERT_TRUE(doc.GetNode(path, info)) << "node " << k;
    EXPECT_EQ(static_cast<const XmlNode&>(info), doc.nodes[static_cast<std::size_t>(k) - 1]) << "node " << k;
  }
}

TEST(PathLookupOnEmptyDocument, FindsNothingButStillNamesTheRootPath) {
  XmlDocument doc;
  for (const char* path : {"@1", "@#0", "@#1", "", "x"}) {
    EXPECT_EQ(doc.FindNodeIndex(path), -1) << path;
  }
  // Even with no records, node 0 still gets the document element's path "@1".
  EXPECT_EQ(doc.GetNodePath(0), "@1");
  EXPECT_EQ(doc.GetNodePath(1), "");
}

TEST(PathLookupOnSettings, FetchesEveryChildByAbsoluteStep) {
  // The children are stored as 3, 1, 2, so "@#n" reaches each child by its index rather than by
  // its position.
  XmlDocument doc = MakeDocument({{"Setting"}, {"Setting"}, {"Setting"}, {"Settings", {3, 1, 2}}}, 4);
  NodeInfo settings;
  ASSERT_TRUE(doc.GetNode("Settings", settings));
  for (NodeIndex child : settings.children) {
    NodeInfo info;
    ASSERT_TRUE(doc.GetNode("Settings/@#" + std::to_string(child), info)) << child;
    EXPECT_EQ(info.index, child);
  }
}

}  // namespace
}  // namespace wexlor
