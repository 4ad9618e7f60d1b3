#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
void XmlDocument::RemoveNode(NodeIndex) {}
void XmlDocument::MarkDeleted(NodeIndex) {}
bool XmlDocument::ModifyNode(NodeIndex, const Text*, const Text*, const AttributeList*, std::optional<std::int32_t>) { return false; }
NodeIndex XmlDocument::InsertNode(std::optional<NodeIndex>) { return -1; }
}  // namespace wexlor
