#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "node_printers.h"
#include "xml/xml_document.h"

namespace wexlor {

// One element of a hand-built table; its NodeIndex is its place in the list.
struct ElementEntry {
  Text name;
  std::vector<NodeIndex> children = {};
  AttributeList attributes = {};
  Text text = {};
};

// A document as a load would leave it: every listed child gets the lister as
// its parent, unlisted elements are top-level (parent 0). A listed index
// outside the table stays listed and touches nothing.
inline XmlDocument MakeDocument(std::vector<ElementEntry> elements, NodeIndex root) {
  XmlDocument doc;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    ElementEntry& entry = elements[k];
    doc.nodes.push_back(XmlNode{std::move(entry.name), std::move(entry.text), std::move(entry.attributes),
                                std::move(entry.children), 0, static_cast<NodeIndex>(k + 1)});
  }
  for (const XmlNode& node : doc.nodes) {
    for (NodeIndex child : node.children) {
      if (child >= 1 && static_cast<std::size_t>(child) <= doc.nodes.size()) {
        doc.nodes[static_cast<std::size_t>(child) - 1].parent = node.index;
      }
    }
  }
  doc.rootNode = root;
  return doc;
}

// Names of the children of `parent`, in listed order.
inline std::vector<Text> ChildNames(const XmlDocument& doc, NodeIndex parent) {
  std::vector<Text> names;
  for (NodeIndex child : doc.nodes[static_cast<std::size_t>(parent) - 1].children) {
    names.push_back(doc.nodes[static_cast<std::size_t>(child) - 1].name);
  }
  return names;
}

// A chain of `depth` elements named e, each the only child of the next; the
// outermost is the document element.
inline XmlDocument MakeChain(std::size_t depth) {
  XmlDocument doc;
  doc.nodes.reserve(depth);
  for (std::size_t k = 1; k <= depth; ++k) {
    NodeIndex index = static_cast<NodeIndex>(k);
    std::vector<NodeIndex> children;
    if (k > 1) children.push_back(index - 1);
    doc.nodes.push_back(XmlNode{"e", {}, {}, std::move(children), k < depth ? index + 1 : 0, index});
  }
  doc.rootNode = static_cast<NodeIndex>(depth);
  return doc;
}

}  // namespace wexlor
