#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
NodeIndex XmlDocument::FindNodeIndex(const Text&) const { return -1; }
Text XmlDocument::GetNodePath(NodeIndex) const { return {}; }
bool XmlDocument::GetNode(const Text&, NodeInfo&) const { return false; }
NodeIndex XmlDocument::ResolvePathStep(NodeIndex, const Text&) const { return -1; }
}  // namespace wexlor
