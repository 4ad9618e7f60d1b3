#include <cstddef>
#include <vector>

#include "xml/node_access.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

constexpr ByteView kDeclaration = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";

// Sizes what the writer would write, to allocate the output once instead of
// copying it into ever larger buffers as it grows.
struct LengthCounter {
  void Append(ByteView bytes) { length += bytes.size(); }
  // Every text counts as wrapped: a few bytes too many for the room, but the
  // texts need not be read to count them.
  bool WrapsText(ByteView text) const { return !text.empty(); }
  std::size_t length = 0;
};

struct TextWriter {
  void Append(ByteView bytes) { output.append(bytes); }
  // Nothing is escaped, so a "<" in the text would open a tag when the file
  // is read back; a CDATA section keeps it text.
  bool WrapsText(ByteView text) const { return FindInText(text, "<") != ByteView::npos; }
  Text& output;
};

template <typename Sink>
void WriteStartTagAndText(const XmlNode& record, Sink& sink) {
  sink.Append("<");
  sink.Append(record.name);
  for (const XmlAttribute& attribute : record.attributes) {
    sink.Append(" ");
    sink.Append(attribute.name);
    sink.Append("=\"");
    sink.Append(attribute.value);
    sink.Append("\"");
  }
  sink.Append(">");
  if (sink.WrapsText(record.text)) {
    sink.Append("<![CDATA[");
    sink.Append(record.text);
    sink.Append("]]>");
  } else {
    sink.Append(record.text);
  }
}

template <typename Sink>
void WriteEndTag(const XmlNode& record, Sink& sink) {
  sink.Append("</");
  sink.Append(record.name);
  sink.Append(">");
}

// Writes `top` and everything under it. Children that are no longer valid
// are passed over with their subtrees.
void WriteElementTree(const XmlDocument& doc, const XmlNode& top, TextWriter& sink) {
  // Elements whose end tag is still due, each with the position of its next
  // child: an explicit stack keeps deep documents off the call stack.
  struct OpenElement {
    const XmlNode* record;
    std::size_t nextChild;
  };
  WriteStartTagAndText(top, sink);
  std::vector<OpenElement> open{{&top, 0}};
  while (!open.empty()) {
    OpenElement& current = open.back();
    if (current.nextChild == current.record->children.size()) {
      WriteEndTag(*current.record, sink);
      open.pop_back();
      continue;
    }
    const NodeIndex child = current.record->children[current.nextChild++];
    if (const XmlNode* childRecord = FindLiveRecord(doc, child)) {
      WriteStartTagAndText(*childRecord, sink);
      open.push_back({childRecord, 0});
    }
  }
}

// Room for every record of the table written out once. The whole document
// fits, unless edits left an element listed under two parents, and then the
// output simply grows. Records that are not written (deleted ones, those
// outside the document element) only make the room larger. One pass over the
// table costs far less than a walk of the tree.
std::size_t RoomForAllRecords(const std::vector<XmlNode>& nodes) {
  LengthCounter counter;
  for (const XmlNode& record : nodes) {
    WriteStartTagAndText(record, counter);
    WriteEndTag(record, counter);
  }
  return counter.length;
}

}  // namespace

Text XmlDocument::GetXmlText() const {
  Text output;
  AppendNodeXml(0, output);
  return output;
}

void XmlDocument::AppendNodeXml(NodeIndex node, Text& output) const {
  // Index 0 stands for the document element and, as a whole document always
  // does, starts the output afresh with the declaration; a document element
  // without a name writes nothing at all.
  const XmlNode* top = FindLiveRecord(*this, node);
  if (top == nullptr) return;
  if (node == 0) {
    if (top->name.empty()) return;
    output.assign(kDeclaration);
    output.reserve(output.size() + RoomForAllRecords(nodes));
  }
  TextWriter writer{output};
  WriteElementTree(*this, *top, writer);
}

}  // namespace wexlor
