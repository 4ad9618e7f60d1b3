#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/node_access.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

XmlNode& RecordAt(XmlDocument& doc, NodeIndex i) {
  return doc.nodes[static_cast<std::size_t>(i) - 1];
}

// Exchanges `element` with the sibling `offset` places away. An element its
// parent does not list (the document element, another top-level element)
// stays where it is, as does one whose target lies outside the list.
void MoveAmongSiblings(XmlDocument& doc, NodeIndex element, std::int32_t offset) {
  NodeIndex parent = ListingParent(doc, RecordAt(doc, element));
  if (!IsInTable(doc, parent)) return;
  std::vector<NodeIndex>& siblings = RecordAt(doc, parent).children;
  auto listed = std::find(siblings.begin(), siblings.end(), element);
  if (listed == siblings.end()) return;
  const std::int64_t target = (listed - siblings.begin()) + static_cast<std::int64_t>(offset);
  if (target < 0 || target >= static_cast<std::int64_t>(siblings.size())) return;
  std::swap(*listed, siblings[static_cast<std::size_t>(target)]);
}

}  // namespace

bool XmlDocument::ModifyNode(NodeIndex i, const Text* name, const Text* text,
                             const AttributeList* attributes, std::optional<std::int32_t> offset) {
  if (i == 0) i = rootNode;
  if (CheckNode(i) < 0) return false;
  XmlNode& record = RecordAt(*this, i);
  if (name != nullptr) record.name = *name;
  if (text != nullptr) record.text = *text;
  if (attributes != nullptr) record.attributes = *attributes;
  if (offset) MoveAmongSiblings(*this, i, *offset);
  return true;
}

NodeIndex XmlDocument::InsertNode(std::optional<NodeIndex> parent) {
  if (!parent || *parent < 0) {
    Clear();
    nodes.push_back(XmlNode{{}, {}, {}, {}, 0, 1});
    rootNode = 1;
    return 1;
  }
  const NodeIndex listingParent = *parent == 0 ? rootNode : *parent;
  if (CheckNode(listingParent) < 0) return -1;
  NodeIndex created;
  if (deletedNodes.empty()) {
    created = static_cast<NodeIndex>(nodes.size()) + 1;
    nodes.push_back(XmlNode{{}, {}, {}, {}, *parent, created});
  } else {
    // Deleted positions are handed out again in the order they were deleted;
    // the reused record keeps its index.
    created = deletedNodes.PopFront();
    XmlNode& reused = RecordAt(*this, created);
    reused.name.clear();
    reused.text.clear();
    reused.attributes.clear();
    reused.children.clear();
    reused.parent = *parent;
  }
  RecordAt(*this, listingParent).children.push_back(created);
  return created;
}

void XmlDocument::RemoveNode(NodeIndex i) {
  if (CheckNode(i) <= 0) return;
  NodeIndex parent = ListingParent(*this, RecordAt(*this, i));
  if (IsInTable(*this, parent)) {
    std::vector<NodeIndex>& siblings = RecordAt(*this, parent).children;
    auto listed = std::find(siblings.begin(), siblings.end(), i);
    if (listed != siblings.end()) siblings.erase(listed);
  }
  MarkDeleted(i);
}

void XmlDocument::MarkDeleted(NodeIndex i) {
  // Pre-order walk with an explicit stack: children are pushed last-first so
  // that each is listed with its whole subtree before its next sibling, as a
  // recursive walk would, without one call level per tree level.
  std::vector<NodeIndex> pending{i};
  while (!pending.empty()) {
    NodeIndex current = pending.back();
    pending.pop_back();
    if (!IsInTable(*this, current)) continue;
    deletedNodes.PushBack(current);
    const std::vector<NodeIndex>& children = RecordAt(*this, current).children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace wexlor
