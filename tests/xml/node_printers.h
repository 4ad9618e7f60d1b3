/*
 * Gives gtest PrintTo overloads for XmlAttribute and XmlNode, found by argument-dependent lookup
 * in namespace wexlor, so failed comparisons show each record's fields.
 */
#pragma once

#include <ostream>

#include "xml/xml_node.h"

namespace wexlor {

// Readable failure messages for record comparisons instead of raw bytes.

inline void PrintTo(const XmlAttribute& attribute, std::ostream* os) {
  *os << attribute.name << "=[" << attribute.value << "]";
}

// Brackets mark where each name, text or value begins and ends, so empty or blank-padded parts
// stay visible.
inline void PrintTo(const XmlNode& node, std::ostream* os) {
  *os << "{#" << node.index << " name=[" << node.name << "] text=[" << node.text << "] attributes=";
  for (const XmlAttribute& attribute : node.attributes) {
    *os << ' ';
    PrintTo(attribute, os);
  }
  *os << " children=";
  for (NodeIndex child : node.children) *os << ' ' << child;
  *os << " parent=" << node.parent << '}';
}

}  // namespace wexlor
