// Runs every operation code of EditAttributeList on arbitrary attribute text
// and checks each result against the pairs that the same text adds to an
// empty list.
//
// Input: the bytes up to the first zero byte fill the starting list (through
// "<"); the bytes after it are the attribute text handed to each code.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "require.h"
#include "xml/xml_document.h"

namespace wexlor::fuzzing {
namespace {

// The list and the text as one EditAttributeList call leaves them.
struct Edit {
  AttributeList list;
  Text text;
};

// Takes the list and the text by value, so each call edits its own copy and the caller's start
// list stays untouched.
Edit Run(const XmlDocument& doc, AttributeList list, const Text& code, Text text) {
  doc.EditAttributeList(0, list, code, text);
  return {std::move(list), std::move(text)};
}

void RequireWellFormed(const AttributeList& list) {
  for (const XmlAttribute& attribute : list) {
    Require(attribute.name.find('\0') == Text::npos && attribute.value.find('\0') == Text::npos,
            "names and values end before a zero byte");
  }
}

}  // namespace
}  // namespace wexlor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wexlor;
  using namespace wexlor::fuzzing;
  const ByteView input(reinterpret_cast<const char*>(data), size);
  // A missing zero byte leaves split at npos, and the attribute text is then empty.
  const std::size_t split = input.find('\0');
  // Built from the whole input; RequireWellFormed later checks that no zero byte reaches a name or
  // value of the list.
  const Text listText = ToText(input);
  const Text text = split == ByteView::npos ? Text() : ToText(input.substr(split + 1));

  const XmlDocument doc;
  const Edit seeded = Run(doc, {}, "<", listText);
  const AttributeList& start = seeded.list;
  // "+" on an empty list yields just the pairs the text holds, the reference every code below is
  // checked against.
  const AttributeList pairs = Run(doc, {}, "+", text).list;
  RequireWellFormed(start);
  RequireWellFormed(pairs);

  AttributeList appended = start;
  appended.insert(appended.end(), pairs.begin(), pairs.end());
  Require(Run(doc, start, "+", text).list == appended, "+ appends the pairs of the text");
  Require(Run(doc, start, "<", text).list == pairs, "< replaces the list by the pairs of the text");

  std::unordered_set<Text> named;
  std::unordered_map<Text, Text> lastValue;
  // For a duplicated name the later value wins: with the text a=1 a=2, lastValue maps a to 2.
  for (const XmlAttribute& pair : pairs) {
    named.insert(pair.name);
    lastValue[pair.name] = pair.value;
  }
  AttributeList kept;
  AttributeList updated = start;
  for (XmlAttribute& attribute : updated) {
    // An entry goes into kept only when the text never names it; the value change below affects
    // only updated.
    if (named.count(attribute.name) == 0) kept.push_back(attribute);
    auto value = lastValue.find(attribute.name);
    if (value != lastValue.end()) attribute.value = value->second;
  }
  Require(Run(doc, start, "-", text).list == kept, "- removes every entry the text names, and only those");
  Require(Run(doc, start, "%", text).list == updated, "% gives named entries the text's last value for them");

  const Edit written = Run(doc, start, ">", text);
  Require(written.list == start, "> leaves the list as it is");
  Text pieceByPiece;
  // Each entry is written on its own from a one-entry list; starting the text as x=1 also requires
  // that ">" replaces the text rather than appending to it.
  for (const XmlAttribute& attribute : start) pieceByPiece += Run(doc, {attribute}, ">", "x=1").text;
  Require(written.text == pieceByPiece, "> writes the entries one after the other");

  for (const Text& code : {Text("+"), Text("-"), Text("%"), Text("<"), Text(), Text("++"), Text("x")}) {
    Require(Run(doc, start, code, text).text.empty(), "every code but > empties the text");
  }
  for (const Text& code : {Text(), Text("++"), Text(" +"), Text(">>")}) {
    // A code must match exactly: an empty code, a doubled one or one with a leading blank changes
    // nothing.
    Require(Run(doc, start, code, text).list == start, "an unknown code leaves the list as it is");
  }
  return 0;
}
