#include <cstddef>
#include <vector>

#include "xml/node_access.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

constexpr ByteView kDeclaration = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";

// Writes the start tag and the text of element `i`, and hands back its
// record for the children and the end tag; nullptr when the element is not
// written at all. Index 0 stands for the document element and, as a whole
// document always does, starts the output afresh with the declaration.
const XmlNode* WriteStartTagAndText(const XmlDocument& doc, NodeIndex i, Text& output) {
  if (i == 0) {
    const XmlNode* root = FindLiveRecord(doc, 0);
    if (root == nullptr || root->name.empty()) return nullptr;
    output.assign(kDeclaration);
  }
  const XmlNode* record = FindLiveRecord(doc, i);
  if (record == nullptr) return nullptr;
  output += '<';
  output += record->name;
  for (const XmlAttribute& attribute : record->attributes) {
    output += ' ';
    output += attribute.name;
    output += "=\"";
    output += attribute.value;
    output += '"';
  }
  output += '>';
  // Nothing is escaped, so a "<" in the text would open a tag when the file
  // is read back; a CDATA section keeps it text.
  if (FindInText(record->text, "<") != ByteView::npos) {
    output += "<![CDATA[";
    output += record->text;
    output += "]]>";
  } else {
    output += record->text;
  }
  return record;
}

void WriteEndTag(const XmlNode& record, Text& output) {
  output += "</";
  output += record.name;
  output += '>';
}

}  // namespace

Text XmlDocument::GetXmlText() const {
  Text output;
  AppendNodeXml(0, output);
  return output;
}

void XmlDocument::AppendNodeXml(NodeIndex node, Text& output) const {
  // Elements whose end tag is still due, each with the position of its next
  // child: an explicit stack keeps deep documents off the call stack.
  struct OpenElement {
    const XmlNode* record;
    std::size_t nextChild;
  };
  const XmlNode* top = WriteStartTagAndText(*this, node, output);
  if (top == nullptr) return;
  std::vector<OpenElement> open{{top, 0}};
  while (!open.empty()) {
    OpenElement& current = open.back();
    if (current.nextChild == current.record->children.size()) {
      WriteEndTag(*current.record, output);
      open.pop_back();
      continue;
    }
    NodeIndex child = current.record->children[current.nextChild++];
    if (const XmlNode* childRecord = WriteStartTagAndText(*this, child, output)) {
      open.push_back({childRecord, 0});
    }
  }
}

}  // namespace wexlor
