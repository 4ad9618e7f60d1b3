#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
void XmlDocument::EditAttributeList(int, AttributeList&, const Text&, Text&) const {}
}  // namespace wexlor
