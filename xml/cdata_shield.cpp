#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
int XmlDocument::ShieldCdata(Bytes&) { return 0; }
Bytes XmlDocument::MakeCdataMarker(ByteView, std::optional<int>) { return {}; }
Text XmlDocument::RestoreCdata(ByteView d) const { return ToText(d); }
}  // namespace wexlor
