#pragma once

#include "xml/xml_node.h"

namespace wexlor {

// Reads the head of a start tag (its bytes before the last ">") the way the
// start-tag reader cuts it: the element name into `name`, then each attribute
// appended to `attributes` in source order. False when an attribute piece holds
// no "=", which rejects the tag; what was read before it is kept.
bool ReadTagHead(ByteView head, Text& name, AttributeList& attributes);

// Whether ReadTagHead would accept `head`, found without building anything.
bool IsReadableTagHead(ByteView head);

}  // namespace wexlor
