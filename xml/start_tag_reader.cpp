#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
int XmlDocument::ReadStartTag(ByteView, std::size_t, std::size_t, NodeInfo&, bool) const { return 0; }
}  // namespace wexlor
