#pragma once

#include <cstddef>

#include "xml/xml_document.h"

namespace wexlor {

// Readers and editors work on the table in place instead of through copied
// NodeInfo records; these say which position an index may safely reach.

inline bool IsInTable(const XmlDocument& doc, NodeIndex i) {
  return i >= 1 && static_cast<std::size_t>(i) <= doc.nodes.size();
}

// The record that GetNodeInfo would copy for `i` (0 standing for the document
// element), or nullptr where it would refuse.
inline const XmlNode* FindLiveRecord(const XmlDocument& doc, NodeIndex i) {
  if (i == 0) i = doc.rootNode;
  if (doc.CheckNode(i) < 0) return nullptr;
  return &doc.nodes[static_cast<std::size_t>(i) - 1];
}

// The element whose children list `node` belongs to: a parent of 0 is the
// document element.
inline NodeIndex ListingParent(const XmlDocument& doc, const XmlNode& node) {
  return node.parent != 0 ? node.parent : doc.rootNode;
}

}  // namespace wexlor
