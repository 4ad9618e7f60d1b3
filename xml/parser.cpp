#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
bool XmlDocument::LoadFromBytes(ByteView, std::optional<bool>, std::optional<bool>) { return false; }
bool XmlDocument::ParseXml(ByteView, bool) { return false; }
void XmlDocument::SplitOutsideQuotes(ByteView, ByteView, std::vector<ByteView>&) const {}
bool XmlDocument::ReadEndTagName(ByteView, Text&) const { return true; }
}  // namespace wexlor
