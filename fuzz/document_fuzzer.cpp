// Loads arbitrary bytes, writes the document out and reads that text back,
// follows the paths of its elements, then applies edits that the input
// scripts and checks the table after each one.
//
// Input: byte 0 holds the load flags (bit 0 forceUtf8, bit 1
// splitOutsideQuotes) and, in its upper six bits, a number of edits. The last
// four bytes per edit script them; the bytes in between are the document.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "require.h"
#include "round_trip_rules.h"
#include "table_checks.h"
#include "xml/xml_document.h"

namespace wexlor::fuzzing {
namespace {

// Each edit uses four bytes: the operation, the target, a choice and an extreme selector.
constexpr std::size_t kEditBytes = 4;
// Caps the edit count, which the upper six flag bits could set as high as 63.
constexpr std::size_t kMaxEdits = 16;

// Replacement parts that survive being written and read back, so that an
// edited document must still come back byte for byte.
const Text kNames[] = {"Setting", "n", "\xD6\xD0\xCE\xC4", "a.b-1"};
const Text kTexts[] = {"t", "a<b", "x y", "\xCE\xC4", "&amp;"};
const AttributeList kAttributeLists[] = {
    {},
    {{"type", "1"}, {"value", "false"}, {"key", "EnableDownloaderSafeMode"}},
    {{"a", "x y"}, {"b", "\xD6\xD0"}},
};

template <typename T, std::size_t N>
const T& Pick(const T (&choices)[N], std::uint8_t byte) {
  // Wraps the byte around the table: byte 6 over the four names picks kNames[2].
  return choices[byte % N];
}

// Any NodeIndex from -1 to one past the table, 0 included.
NodeIndex PickIndex(const XmlDocument& doc, std::uint8_t byte) {
  // For a table of 5 elements the modulus is 8: byte 9 gives 0, byte 7 gives 6, one past the end,
  // and byte 0 gives -1.
  return static_cast<NodeIndex>(byte % (doc.nodes.size() + 3)) - 1;
}

std::int32_t PickOffset(std::uint8_t byte, std::uint8_t extreme) {
  // Selector values 1 and 2 give the extremes; any other value sign-extends the byte to the range
  // -128 to 127.
  if (extreme % 4 == 1) return std::numeric_limits<std::int32_t>::max();
  if (extreme % 4 == 2) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int8_t>(byte);
}

bool IsLive(const XmlDocument& doc, NodeIndex i) {
  // Maps 0 to the document element, because CheckNode refuses 0 itself while the edits accept it
  // as a name for that element.
  return doc.CheckNode(i == 0 ? doc.rootNode : i) >= 0;
}

void ModifyAndCheck(XmlDocument& doc, NodeIndex i, const Text* name, const Text* text,
                    const AttributeList* attributes, std::optional<std::int32_t> offset) {
  // A full copy of the table, so that a refused call can be shown to have changed nothing.
  const std::vector<XmlNode> before = doc.nodes;
  const bool live = IsLive(doc, i);
  Require(doc.ModifyNode(i, name, text, attributes, offset) == live, "ModifyNode accepts exactly the live elements");
  if (!live) {
    Require(doc.nodes == before, "a refused ModifyNode changes nothing");
    return;
  }
  // Positions are 1-based, so the record sits one slot below its NodeIndex.
  const XmlNode& record = doc.nodes[static_cast<std::size_t>(i == 0 ? doc.rootNode : i) - 1];
  if (name != nullptr) Require(record.name == *name, "ModifyNode stores the name");
  if (text != nullptr) Require(record.text == *text, "ModifyNode stores the text");
  if (attributes != nullptr) Require(record.attributes == *attributes, "ModifyNode stores the attributes");
}

void InsertAndCheck(XmlDocument& doc, std::optional<NodeIndex> parent) {
  const std::vector<XmlNode> before = doc.nodes;
  const std::size_t deletedBefore = doc.deletedNodes.size();
  // At is 1-based: this is the first listed deleted position, or 0 when none is listed.
  const NodeIndex reusable = doc.deletedNodes.empty() ? 0 : doc.deletedNodes.At(1);
  const NodeIndex created = doc.InsertNode(parent);
  // A missing or negative parent resets the document to a single element at position 1.
  if (!parent || *parent < 0) {
    Require(created == 1 && doc.nodes.size() == 1 && doc.rootNode == 1 && doc.deletedNodes.empty(),
            "InsertNode without a parent starts a new document");
    return;
  }
  if (!IsLive(doc, *parent)) {
    Require(created == -1 && doc.nodes == before && doc.deletedNodes.size() == deletedBefore,
            "InsertNode under an invalid parent changes nothing");
    return;
  }
  // With no deleted position to reuse, the new element lands at the end, at the old size plus one.
  const NodeIndex expected = reusable != 0 ? reusable : static_cast<NodeIndex>(before.size()) + 1;
  Require(created == expected, "InsertNode reuses the first deleted position, else appends");
  const XmlNode& record = doc.nodes[static_cast<std::size_t>(created) - 1];
  Require(record.name.empty() && record.text.empty() && record.attributes.empty() && record.children.empty() &&
              record.parent == *parent && record.index == created,
          "a new element is empty and names the parent as passed");
  // A parent of 0 means the document element, whose own record holds the child list.
  const NodeIndex lister = *parent == 0 ? doc.rootNode : *parent;
  Require(doc.nodes[static_cast<std::size_t>(lister) - 1].children.back() == created,
          "a new element is listed last by its parent");
}

void DeleteAndCheck(XmlDocument& doc, NodeIndex i, bool unlink) {
  const std::size_t deletedBefore = doc.deletedNodes.size();
  // Removing accepts only live elements below the document element (CheckNode 1), whereas marking
  // accepts any position inside the table, the document element and deleted ones included.
  const bool accepted = unlink ? doc.CheckNode(i) > 0 : i >= 1 && static_cast<std::size_t>(i) <= doc.nodes.size();
  if (unlink) {
    doc.RemoveNode(i);
  } else {
    doc.MarkDeleted(i);
  }
  if (!accepted) {
    Require(doc.deletedNodes.size() == deletedBefore, "a refused deletion lists nothing");
    return;
  }
  // The new entries follow the old ones, so the one at deletedBefore + 1 must be the element
  // passed in.
  Require(doc.deletedNodes.size() > deletedBefore && doc.deletedNodes.At(deletedBefore + 1) == i,
          "a deletion lists the element first, then its subtree");
}

void ApplyEdit(XmlDocument& doc, const std::uint8_t* edit) {
  const NodeIndex target = PickIndex(doc, edit[1]);
  const NodeIndex rootBefore = doc.rootNode;
  // Operations 0 to 3 modify one part each, 4 inserts, 5 removes with unlinking and 6 only marks
  // as deleted.
  switch (edit[0] % 7) {
    case 0:
      ModifyAndCheck(doc, target, &Pick(kNames, edit[2]), nullptr, nullptr, std::nullopt);
      break;
    case 1:
      ModifyAndCheck(doc, target, nullptr, &Pick(kTexts, edit[2]), nullptr, std::nullopt);
      break;
    case 2:
      ModifyAndCheck(doc, target, nullptr, nullptr, &Pick(kAttributeLists, edit[2]), std::nullopt);
      break;
    case 3:
      ModifyAndCheck(doc, target, nullptr, nullptr, nullptr, PickOffset(edit[2], edit[3]));
      break;
    case 4: {
      // One choice byte in eight (a multiple of 8) inserts with no parent.
      const std::optional<NodeIndex> parent = edit[2] % 8 == 0 ? std::nullopt : std::optional<NodeIndex>(target);
      InsertAndCheck(doc, parent);
      // Only a new document moves the document element.
      return RequireConsistentTable(doc, !parent || *parent < 0 ? 1 : rootBefore);
    }
    case 5:
      DeleteAndCheck(doc, target, /*unlink=*/true);
      break;
    default:
      DeleteAndCheck(doc, target, /*unlink=*/false);
  }
  RequireConsistentTable(doc, rootBefore);
}

void RequireLookupsAgree(const XmlDocument& doc, const Text& path) {
  const NodeIndex found = doc.FindNodeIndex(path);
  Require(found == -1 || (found >= 1 && static_cast<std::size_t>(found) <= doc.nodes.size()),
          "a lookup ends inside the table or fails");
  NodeInfo info;
  const bool got = doc.GetNode(path, info);
  Require(got == (found != -1), "GetNode and FindNodeIndex agree");
  if (got) {
    // Only the XmlNode part of info takes part in the comparison.
    Require(static_cast<const XmlNode&>(info) == doc.nodes[static_cast<std::size_t>(found) - 1],
            "GetNode hands out a copy of the element FindNodeIndex names");
  }
}

}  // namespace
}  // namespace wexlor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wexlor;
  using namespace wexlor::fuzzing;
  // Without byte 0 there are no flags to read.
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  // Flags 0x2B ask for 43 >> 2 = 10 edits, that is 40 script bytes.
  const std::size_t editCount = std::min<std::size_t>(flags >> 2, kMaxEdits);
  // The script shrinks to the bytes left after the flags and is rounded down to whole edits: 11
  // bytes asking for 10 edits give min(40, 10) = 10, rounded to 8, leaving a 2-byte document.
  const std::size_t scriptSize = std::min(editCount * kEditBytes, size - 1) / kEditBytes * kEditBytes;
  const ByteView source(reinterpret_cast<const char*>(data) + 1, size - 1 - scriptSize);
  const std::uint8_t* script = data + size - scriptSize;

  XmlDocument doc;
  // Bit 0 sets forceUtf8 and bit 1 sets splitOutsideQuotes.
  if (!doc.LoadFromBytes(source, (flags & 1) != 0, (flags & 2) != 0)) {
    RequireEmptyDocument(doc);
    return 0;
  }
  RequireLoadedTable(doc);
  // The source's first line serves as a lookup path, so inputs can aim lookups at their own names.
  RequireLookupsAgree(doc, ToText(source.substr(0, source.find('\n'))));
  RequirePathsLeadBack(doc, /*loaded=*/true);
  const Text written = doc.GetXmlText();
  // The written text must reload; byte for byte only where the rules promise it.
  RequireWrittenTextReloads(written, RoundTripsByTheRules(doc));
  Require(doc.Clone()->GetXmlText() == written, "a clone writes the same text");

  for (std::size_t offset = 0; offset < scriptSize; offset += kEditBytes) {
    ApplyEdit(doc, script + offset);
    RequirePathsLeadBack(doc, /*loaded=*/false);
  }
  // After the edits the written text must still reload, and match byte for byte only where the
  // rules still promise it.
  if (scriptSize > 0) RequireWrittenTextReloads(doc.GetXmlText(), RoundTripsByTheRules(doc));
  return 0;
}
