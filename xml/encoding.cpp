#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
bool XmlDocument::ConvertEncoding(Bytes&, bool) const { return false; }
}  // namespace wexlor
