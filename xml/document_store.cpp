/*
 * Resets, copies and queries the document's node store, where nodes are numbered from 1 and index
 * 0 in a lookup stands for the root; deleted or out-of-range indices find nothing.
 */
#include "xml/xml_document.h"

namespace wexlor {

void XmlDocument::Destroy() {
  nodes = {};
  cdataTexts = {};
  cdataMarker = {};
  deletedNodes = {};
  rootNode = 0;
}

std::unique_ptr<XmlDocument> XmlDocument::Clone() const {
  return std::make_unique<XmlDocument>(*this);
}

void XmlDocument::Clear() {
  cdataTexts.clear();
  nodes.clear();
  deletedNodes.clear();
  rootNode = 0;
  cdataMarker.clear();
}

// Gives -1 for an index outside 1..nodes.size() or listed as deleted, 0 for the root, 1 for any
// other live node.
int XmlDocument::CheckNode(NodeIndex i) const {
  if (i <= 0 || static_cast<std::size_t>(i) > nodes.size()) return -1;
  if (deletedNodes.Contains(i)) return -1;
  return i == rootNode ? 0 : 1;
}

bool XmlDocument::GetNodeInfo(NodeIndex i, NodeInfo& info) const {
  // Emptied first, so a failed lookup leaves no stale lists behind.
  info.attributes.clear();
  info.children.clear();
  if (i == 0) i = rootNode;
  if (CheckNode(i) < 0) return false;
  // Copied into the caller's record, whose room is reused.
  static_cast<XmlNode&>(info) = nodes[static_cast<std::size_t>(i) - 1];
  return true;
}

Text XmlDocument::GetNodeName(NodeIndex i) const {
  if (rootNode == 0) return {};
  if (i == 0) i = rootNode;
  if (CheckNode(i) < 0) return {};
  return nodes[static_cast<std::size_t>(i) - 1].name;
}

int XmlDocument::GetNodeCount() const {
  return static_cast<int>(nodes.size());
}

}  // namespace wexlor
