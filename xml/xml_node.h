#pragma once

#include <cstdint>
#include <vector>

#include "xml/text.h"

namespace wexlor {

// Position of an element in the document's table, counted from 1.
// 0 stands for the document element where an operation says so; -1 is failure.
using NodeIndex = std::int32_t;

struct XmlAttribute {
  Text name;
  Text value;

  friend bool operator==(const XmlAttribute&, const XmlAttribute&) = default;
};

using AttributeList = std::vector<XmlAttribute>;

struct XmlNode {
  Text name;
  Text text;
  AttributeList attributes;
  std::vector<NodeIndex> children;
  NodeIndex parent = 0;
  NodeIndex index = 0;

  friend bool operator==(const XmlNode&, const XmlNode&) = default;
};

// A caller's own deep copy of an element record. A fresh one carries one empty
// attribute and one child entry 0, the state callers have always been handed.
struct NodeInfo : XmlNode {
  NodeInfo() : XmlNode{{}, {}, AttributeList(1), {0}, 0, 0} {}
  explicit NodeInfo(const XmlNode& node) : XmlNode(node) {}
};

}  // namespace wexlor
