/*
 * Feeds LoadFromBytes a table of oversized, malformed or oddly encoded inputs and holds each to
 * one of two outcomes. A failed load must leave no elements, no document element and no CDATA
 * state behind. A successful load must store the expected count, pass the structural checks in
 * BrokenInvariant and any per-case check, and then survive a round trip: the text from GetXmlText
 * must reload into an equal node table and be written back byte for byte.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "node_printers.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

// 1 MB is 1,048,576 bytes. kDepth serves both as the nesting depth and as the expected element
// count of the deep case.
constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kDepth = 100000;
constexpr std::size_t kAttributeCount = 1000000;

// Reserves the full size first, then appends count copies; Repeat("<e>", 3) gives "<e><e><e>".
Bytes Repeat(ByteView piece, std::size_t count) {
  Bytes repeated;
  repeated.reserve(piece.size() * count);
  for (std::size_t k = 0; k < count; ++k) repeated.append(piece);
  return repeated;
}

// Builds one empty-element tag whose attributes run from a0="0" to a999999="999999", so the check
// on this case compares the last attribute with a999999.
Bytes ManyAttributes() {
  Bytes tag = "<Setting";
  for (std::size_t k = 0; k < kAttributeCount; ++k) tag += " a" + std::to_string(k) + "=\"" + std::to_string(k) + "\"";
  return tag + "/>";
}

// Each character of `text` as a UTF-16 code unit, in the given byte order,
// after the byte-order mark.
Bytes Utf16WithByteOrderMark(ByteView text, bool littleEndian) {
  // Each input byte becomes two: the byte and then a zero byte in little-endian order, or a zero
  // byte and then the byte in big-endian order. This gives real UTF-16 only for ASCII text, which
  // is all it is given.
  Bytes encoded = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    encoded += littleEndian ? c : '\0';
    encoded += littleEndian ? '\0' : c;
  }
  return encoded;
}

// The first invariant of a freshly loaded table that does not hold, or an
// empty text when all of them do.
std::string BrokenInvariant(const XmlDocument& doc) {
  // Indexes are 1-based, and the element at vector position k-1 must carry index k. A load numbers
  // elements as they close, so the document element, closing last, must hold the highest index.
  const auto count = static_cast<NodeIndex>(doc.nodes.size());
  if (doc.rootNode != count) return "the document element is not the last element";
  if (!doc.deletedNodes.empty()) return "a load deleted elements";
  // Counts how often each index is named as a child by any element; slot 0 is unused, so index k
  // maps to slot k.
  std::vector<int> listings(doc.nodes.size() + 1, 0);
  for (NodeIndex k = 1; k <= count; ++k) {
    const XmlNode& node = doc.nodes[static_cast<std::size_t>(k) - 1];
    if (node.index != k) return "element " + std::to_string(k) + " has another index";
    // CheckNode must rate the document element 0 and every other freshly loaded element 1.
    if (doc.CheckNode(k) != (k == count ? 0 : 1)) return "CheckNode misrates element " + std::to_string(k);
    for (NodeIndex child : node.children) {
      // A child always closes before its parent, so it must carry a smaller index than the element
      // that lists it. This check also keeps the vector access on the next line in range.
      if (child < 1 || child >= k) return "element " + std::to_string(k) + " lists a later element";
      if (doc.nodes[static_cast<std::size_t>(child) - 1].parent != k) return "a child names another parent";
      ++listings[static_cast<std::size_t>(child)];
    }
  }
  // Each element with a parent must be listed exactly once, and each element without one must not
  // be listed at all. This catches duplicate listings and orphans that the first pass cannot see.
  for (NodeIndex k = 1; k <= count; ++k) {
    const bool hasParent = doc.nodes[static_cast<std::size_t>(k) - 1].parent != 0;
    if (listings[static_cast<std::size_t>(k)] != (hasParent ? 1 : 0)) {
      return "element " + std::to_string(k) + " is listed " + std::to_string(listings[static_cast<std::size_t>(k)]) +
             " times";
    }
  }
  // An empty result means every check passed; the caller compares it with "" so that the failing
  // message is printed.
  return {};
}

// Returns the first element in the table, which is the one that closed first; the checks use it on
// loads whose element of interest closes first.
const XmlNode& Only(const XmlDocument& doc) {
  return doc.nodes.front();
}

struct HostileInput {
  const char* name;
  Bytes bytes;
  bool loads;
  int elements = 0;  // stored by a successful load
  // Extra assertions that run after the shared checks of a successful load; null skips them.
  void (*check)(const XmlDocument&, const char* name) = nullptr;
  // Passed as the third argument of LoadFromBytes; only the unterminated-quote case that expects
  // no elements sets it.
  bool splitOutsideQuotes = false;
};

TEST(HostileInput, LoadsOrFailsCleanlyAndALoadedDocumentIsSoundAndWritesBack) {
  const Bytes utf16Text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Settings/>";
  const HostileInput inputs[] = {
      {"empty", "", true, 0},
      {"only zero bytes", Bytes(4096, '\0'), false},
      {"1 MB of <", Bytes(kMegabyte, '<'), true, 0},
      {"a start tag of 16 MB left open", "<Settings value=\"" + Bytes(16 * kMegabyte, 'x') + "\">", true, 0},
      {"an empty-element tag of 16 MB", "<Setting value=\"" + Bytes(16 * kMegabyte, 'x') + "\"/>", true, 1,
       [](const XmlDocument& doc, const char* name) {
         // An ASSERT inside the lambda returns from the lambda only, so the loop still goes on to
         // the round trip.
         ASSERT_EQ(Only(doc).attributes.size(), 1u) << name;
         EXPECT_EQ(Only(doc).attributes[0].value.size(), 16 * kMegabyte) << name;
       }},
      {"10^6 attributes on one element", ManyAttributes(), true, 1,
       [](const XmlDocument& doc, const char* name) {
         ASSERT_EQ(Only(doc).attributes.size(), kAttributeCount) << name;
         EXPECT_EQ(Only(doc).attributes.back(), (XmlAttribute{"a999999", "999999"})) << name;
       }},
      {"an unterminated quote runs to the end of the tag",
       "<Settings><Setting key=\"EnableDownloaderSafeMode value=true/></Settings>", true, 2,
       [](const XmlDocument& doc, const char* name) {
         // With no closing quote, the value takes everything up to the end of the tag, including
         // the blank and the second name=value. Both elements still load.
         EXPECT_EQ(Only(doc).attributes, (AttributeList{{"key", "EnableDownloaderSafeMode value=true"}})) << name;
       }},
      {"an unterminated quote before a >", "<a b=\"x>y</a>", true, 1,
       [](const XmlDocument& doc, const char* name) {
         // Here the tag ends at the first >, so the value stops at x and what follows becomes the
         // element's text.
         EXPECT_EQ(Only(doc).attributes, (AttributeList{{"b", "x"}})) << name;
         EXPECT_EQ(Only(doc).text, "y") << name;
       }},
      {"an unterminated quote hides every later < from splitOutsideQuotes", "<a b=\"x><c/></a>", true, 0, nullptr,
       /*splitOutsideQuotes=*/true},
      {"an unterminated CDATA section", "<Settings><Setting><![CDATA[a<b</Setting></Settings>", false},
      {"declared UTF-8 with invalid sequences",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Setting value=\"\xE6\xB8\">\xFF\xC0\xAFok</Setting>", true, 1,
       [](const XmlDocument& doc, const char* name) {
         // Each maximal invalid sequence becomes U+FFFD, which code page 936
         // lacks, so it arrives as its default character.
         EXPECT_EQ(Only(doc).attributes, (AttributeList{{"value", "?"}})) << name;
         // \xFF, \xC0 and \xAF are three separate invalid subparts, so three question marks come
         // before ok. The truncated \xE6\xB8 in the value gives only one.
         EXPECT_EQ(Only(doc).text, "???ok") << name;
       }},
      {"UTF-16 little-endian with byte-order mark", Utf16WithByteOrderMark(utf16Text, true), false},
      {"UTF-16 big-endian with byte-order mark", Utf16WithByteOrderMark(utf16Text, false), false},
      {"UTF-8 byte-order mark without a declared encoding", "\xEF\xBB\xBF<Settings/>", false},
      {"100000 levels deep", Repeat("<e>", kDepth) + Repeat("</e>", kDepth), true, static_cast<int>(kDepth),
       [](const XmlDocument& doc, const char* name) {
         // The path of element 1 names one @1 step for each level, 100000 steps in all, and
         // FindNodeIndex must map that path back to 1.
         Text innermost = "@1";
         for (std::size_t level = 1; level < kDepth; ++level) innermost += "/@1";
         EXPECT_EQ(doc.GetNodePath(1), innermost) << name;
         EXPECT_EQ(doc.FindNodeIndex(innermost), 1) << name;
         // The removal acts on a copy, so the round trip below still sees the loaded table.
         XmlDocument edited = doc;
         // Element 99999 is the only child of the document element 100000. Removing it records it
         // and its 99998 descendants, and only the empty root is written, with a gb2312
         // declaration in front.
         edited.RemoveNode(static_cast<NodeIndex>(kDepth) - 1);
         EXPECT_EQ(edited.deletedNodes.size(), kDepth - 1) << name;
         EXPECT_EQ(edited.GetXmlText(), "<?xml version=\"1.0\" encoding=\"gb2312\"?><e></e>") << name;
       }},
      {"100000 levels left open", Repeat("<e>", kDepth), true, 0},
      {"an element name of 1 MB", "<" + Bytes(kMegabyte, 'n') + ">t</" + Bytes(kMegabyte, 'n') + ">", true, 1,
       [](const XmlDocument& doc, const char* name) {
         EXPECT_EQ(Only(doc).name.size(), kMegabyte) << name;
         EXPECT_EQ(Only(doc).text, "t") << name;
       }},
      {"an attribute name of 1 MB", "<a " + Bytes(kMegabyte, 'n') + "=\"1\"/>", true, 1,
       [](const XmlDocument& doc, const char* name) {
         EXPECT_EQ(Only(doc).attributes, (AttributeList{{Bytes(kMegabyte, 'n'), "1"}})) << name;
       }},
      {"an end tag of 1 MB that does not match", "<a>" + Bytes(kMegabyte, 'n') + "</" + Bytes(kMegabyte, 'n') + ">",
       false},
  };
  for (const HostileInput& input : inputs) {
    XmlDocument doc;
    // Loads without forcing UTF-8. The ASSERT ends the whole test at the first case whose outcome
    // differs from the table.
    ASSERT_EQ(doc.LoadFromBytes(input.bytes, false, input.splitOutsideQuotes), input.loads) << input.name;
    if (!input.loads) {
      // A failed load must leave nothing behind, including CDATA texts and the marker from a
      // partly read input.
      EXPECT_EQ(doc.GetNodeCount(), 0) << input.name;
      EXPECT_EQ(doc.rootNode, 0) << input.name;
      EXPECT_TRUE(doc.cdataTexts.empty() && doc.cdataMarker.empty()) << input.name;
      continue;
    }
    EXPECT_EQ(doc.GetNodeCount(), input.elements) << input.name;
    EXPECT_EQ(BrokenInvariant(doc), "") << input.name;
    if (input.check != nullptr) input.check(doc, input.name);

    // The written text is reloaded with default arguments, so it must parse without forced UTF-8
    // or the quote-aware split.
    const Text written = doc.GetXmlText();
    XmlDocument reloaded;
    ASSERT_TRUE(reloaded.LoadFromBytes(written)) << input.name;
    // EXPECT_TRUE with == keeps gtest from printing both operands, which here can hold 10^6
    // attributes or 16 MB values.
    EXPECT_TRUE(reloaded.nodes == doc.nodes) << input.name << ": the written text reads back another table";
    EXPECT_TRUE(reloaded.GetXmlText() == written) << input.name << ": the written text is not written back as it was";
  }
}

}  // namespace
}  // namespace wexlor
