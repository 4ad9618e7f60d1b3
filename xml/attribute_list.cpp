#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "xml/byte_routines.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

void AppendPair(ByteView piece, AttributeList& list) {
  std::size_t equals = piece.find('=');
  if (equals == ByteView::npos) return;
  list.push_back({ToText(piece.substr(0, equals)), ToText(piece.substr(equals + 1))});
}

// Appends the name=value pairs of attribute text to `list`. Pieces are cut at
// spaces outside double quotes, like a start tag, but the quotes stay in the
// values, a piece without "=" is passed over rather than refused, and the last
// piece loses every blank, inside quotes too.
void ParseAttributeText(const Bytes& text, AttributeList& list) {
  ForEachPieceOutsideQuotes(text, [&](ByteView piece, bool last) {
    if (last) {
      AppendPair(StripWhitespace(piece), list);
    } else {
      AppendPair(piece, list);
    }
    return true;
  });
}

void RemoveNamed(AttributeList& list, const AttributeList& named) {
  std::unordered_set<std::string_view> names;
  names.reserve(named.size());
  for (const XmlAttribute& attribute : named) names.insert(attribute.name);
  std::erase_if(list, [&](const XmlAttribute& attribute) { return names.count(attribute.name) != 0; });
}

void SetNamedValues(AttributeList& list, const AttributeList& pairs) {
  // Later pairs overwrite earlier ones here, as they would if applied in turn.
  std::unordered_map<std::string_view, std::string_view> values;
  values.reserve(pairs.size());
  for (const XmlAttribute& pair : pairs) values[pair.name] = pair.value;
  for (XmlAttribute& attribute : list) {
    auto value = values.find(attribute.name);
    if (value != values.end()) attribute.value = Text(value->second);
  }
}

Text WriteOut(const AttributeList& list) {
  Text text;
  for (const XmlAttribute& attribute : list) {
    text += ' ';
    text += attribute.name;
    text += "=\"";
    text += attribute.value;
    text += '"';
  }
  return text;
}

}  // namespace

void XmlDocument::EditAttributeList(int /*unused*/, AttributeList& list, const Text& code,
                                    Text& attributeText) const {
  Bytes parsed = attributeText;
  NormalizeAroundEquals(parsed);
  attributeText.clear();
  if (code == "+") {
    ParseAttributeText(parsed, list);
  } else if (code == "-") {
    AttributeList named;
    ParseAttributeText(parsed, named);
    RemoveNamed(list, named);
  } else if (code == "%") {
    AttributeList pairs;
    ParseAttributeText(parsed, pairs);
    SetNamedValues(list, pairs);
  } else if (code == ">") {
    attributeText = WriteOut(list);
  } else if (code == "<") {
    list.clear();
    ParseAttributeText(parsed, list);
  }
}

}  // namespace wexlor
