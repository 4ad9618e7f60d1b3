#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
Text XmlDocument::GetXmlText() const { return {}; }
void XmlDocument::AppendNodeXml(NodeIndex, Text&) const {}
}  // namespace wexlor
