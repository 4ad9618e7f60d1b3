/*
 * Decides, record by record, whether the text GetXmlText writes for a document must load back into
 * the same bytes, along the cases the header lists. RoundTripsByTheRules walks the elements the
 * writer reaches from the document element down and gives up at the first record whose name, text
 * or attributes break one of the checks below.
 */
#include "round_trip_rules.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace wexlor::fuzzing {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool HoldsAnyOf(const Text& text, ByteView bytes) {
  return text.find_first_of(bytes.data(), 0, bytes.size()) != Text::npos;
}

bool HasOddQuotes(const Text& text) {
  return std::count(text.begin(), text.end(), '"') % 2 != 0;
}

bool HasBlankNextToEquals(const Text& text) {
  for (std::size_t pos = text.find('='); pos != Text::npos; pos = text.find('=', pos + 1)) {
    if ((pos > 0 && IsBlank(text[pos - 1])) || (pos + 1 < text.size() && IsBlank(text[pos + 1]))) return true;
  }
  return false;
}

bool NameReadsBack(const XmlNode& record) {
  const Text& name = record.name;
  if (name.empty() || HoldsAnyOf(name, " \t\r\n/><")) return false;
  if (record.attributes.empty()) return true;
  // Odd quotes and a trailing "=" matter only when attributes follow the name in the tag.
  return !HasOddQuotes(name) && name.back() != '=';
}

bool AttributeReadsBack(const XmlAttribute& attribute) {
  const Text& name = attribute.name;
  // A name ending in a blank would put a blank next to the written "=".
  if (name.empty() || IsBlank(name.back()) || HasOddQuotes(name) || HoldsAnyOf(name, "<")) return false;
  return !HoldsAnyOf(attribute.value, "<") && !HasBlankNextToEquals(attribute.value);
}

bool TextReadsBack(const Text& text) {
  // Where FindInText sees a "<", the text may not hold "]]>"; otherwise the plain text must hold
  // neither "<" nor ">".
  if (FindInText(text, "<") != ByteView::npos) return text.find("]]>") == Text::npos;
  return !HoldsAnyOf(text, "<>");
}

bool RecordReadsBack(const XmlNode& record) {
  return NameReadsBack(record) && TextReadsBack(record.text) &&
         std::all_of(record.attributes.begin(), record.attributes.end(), AttributeReadsBack);
}

}  // namespace

bool RoundTripsByTheRules(const XmlDocument& doc) {
  // The elements the writer reaches: live ones, through child lists, from the
  // document element down.
  std::vector<NodeIndex> pending;
  // Without a named document element nothing is written at all.
  if (doc.GetNodeName(0).empty()) return true;
  pending.push_back(doc.rootNode);
  while (!pending.empty()) {
    const XmlNode& record = doc.nodes[static_cast<std::size_t>(pending.back()) - 1];
    pending.pop_back();
    if (!RecordReadsBack(record)) return false;
    for (NodeIndex child : record.children) {
      // Deleted children are skipped, because the writer skips them.
      if (doc.CheckNode(child) >= 0) pending.push_back(child);
    }
  }
  return true;
}

}  // namespace wexlor::fuzzing
