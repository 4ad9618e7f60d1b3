#include <gtest/gtest.h>

#include "xml/xml_document.h"

namespace wexlor {
namespace {

TEST(DocumentStore, NewDocumentIsEmpty) {
  XmlDocument doc;
  EXPECT_EQ(doc.CheckNode(1), -1);
  EXPECT_EQ(doc.CheckNode(0), -1);
  NodeInfo info;
  EXPECT_FALSE(doc.GetNodeInfo(0, info));
  EXPECT_EQ(doc.GetNodeName(0), "");
  EXPECT_EQ(doc.GetNodeCount(), 0);
}

}  // namespace
}  // namespace wexlor
