/*
 * Holds the table checks the fuzzers share; each Require aborts at the first broken rule.
 * RequireLoadedTable checks a table straight after a load, while RequireConsistentTable checks one
 * after an edit, given the document element it should still name. RequirePathsLeadBack builds
 * paths with GetNodePath and feeds them back through FindNodeIndex and GetNode.
 * RequireWrittenTextReloads loads written text into a fresh document and applies the load checks
 * to it.
 */
#include "table_checks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "require.h"

namespace wexlor::fuzzing {
namespace {

// GetNodePath walks up to the document element, so checking every element of
// a deep table would cost its depth squared per input.
constexpr std::size_t kPathChecks = 48;

bool HoldsZeroByte(const Text& text) {
  return text.find('\0') != Text::npos;
}

bool IsBlankOnly(const Text& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// For example "@QZKRA": an @ followed by exactly five capitals.
bool IsMarker(const Bytes& marker) {
  return marker.size() == 6 && marker[0] == '@' &&
         std::all_of(marker.begin() + 1, marker.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

const XmlNode& Record(const XmlDocument& doc, NodeIndex k) {
  // Positions are 1-based; callers pass 1 through nodes.size().
  return doc.nodes[static_cast<std::size_t>(k) - 1];
}

// Elements reached from the document element through child lists.
std::vector<bool> ReachableFromRoot(const XmlDocument& doc) {
  // One slot more than the table, so a NodeIndex indexes it directly and slot 0 stays unused.
  std::vector<bool> reached(doc.nodes.size() + 1, false);
  if (doc.rootNode < 1) return reached;
  std::vector<NodeIndex> pending{doc.rootNode};
  reached[static_cast<std::size_t>(doc.rootNode)] = true;
  while (!pending.empty()) {
    const NodeIndex current = pending.back();
    pending.pop_back();
    for (NodeIndex child : Record(doc, current).children) {
      // An element already reached is not pushed again, so a shared child or a cycle cannot loop
      // forever.
      if (reached[static_cast<std::size_t>(child)]) continue;
      reached[static_cast<std::size_t>(child)] = true;
      pending.push_back(child);
    }
  }
  return reached;
}

// A name that a path can spell as its first step: no "/" where a character
// starts, no "@" in front, and no lead byte at the end that would swallow the
// separator behind it.
bool IsSpellableFirstStep(const Text& name) {
  if (!name.empty() && name.front() == '@') return false;
  std::size_t pos = 0;
  while (pos < name.size()) {
    const std::size_t length = CharLength(name, pos);
    // A single-byte lead byte is one with no trail byte after it, such as a lead byte at the very
    // end.
    if (name[pos] == '/' || (length == 1 && IsLeadByte(name[pos]))) return false;
    pos += length;
  }
  return true;
}

}  // namespace

void RequireEmptyDocument(const XmlDocument& doc) {
  Require(doc.nodes.empty() && doc.cdataTexts.empty() && doc.cdataMarker.empty() &&
              doc.deletedNodes.empty() && doc.rootNode == 0,
          "a failed load leaves an empty document");
}

void RequireLoadedTable(const XmlDocument& doc) {
  const std::size_t count = doc.nodes.size();
  const auto last = static_cast<NodeIndex>(count);
  Require(doc.GetNodeCount() == last, "GetNodeCount counts the table");
  // Elements are numbered as they close, so the outermost one closes last.
  Require(doc.rootNode == last, "the element completed last is the document element");
  Require(doc.deletedNodes.empty(), "a load deletes nothing");
  Require(IsMarker(doc.cdataMarker), "a load draws an @ and five capitals as marker");

  // Counts how many child lists name each position.
  std::vector<int> listings(count + 1, 0);
  for (NodeIndex k = 1; k <= last; ++k) {
    const XmlNode& node = Record(doc, k);
    Require(node.index == k, "every element stands at its own NodeIndex");
    Require(!HoldsZeroByte(node.name) && !HoldsZeroByte(node.text), "names and texts end before a zero byte");
    Require(node.text.empty() || !IsBlankOnly(node.text), "a blank text is emptied");
    for (const XmlAttribute& attribute : node.attributes) {
      Require(!HoldsZeroByte(attribute.name) && !HoldsZeroByte(attribute.value),
              "attribute names and values end before a zero byte");
      Require(attribute.value.find('"') == Text::npos, "double quotes are taken out of values");
    }
    for (NodeIndex child : node.children) {
      // Children close before their parent, so every listed child has a lower number, which also
      // rules out cycles.
      Require(child >= 1 && child < k, "children complete before their parent");
      Require(Record(doc, child).parent == k, "a listed child names its lister as parent");
      ++listings[static_cast<std::size_t>(child)];
    }
    Require(doc.CheckNode(k) == (k == last ? 0 : 1), "CheckNode rates the document element 0, others 1");
  }
  for (NodeIndex k = 1; k <= last; ++k) {
    // A parentless element, such as the document element, appears in no list.
    Require(listings[static_cast<std::size_t>(k)] == (Record(doc, k).parent != 0 ? 1 : 0),
            "an element is listed once when it has a parent, else nowhere");
  }
  Require(doc.CheckNode(0) == -1 && doc.CheckNode(last + 1) == -1, "CheckNode refuses 0 and the end");
}

void RequireConsistentTable(const XmlDocument& doc, NodeIndex expectedRoot) {
  Require(doc.rootNode == expectedRoot, "only a new document moves the document element");
  const auto last = static_cast<NodeIndex>(doc.nodes.size());
  const std::unordered_set<NodeIndex> deleted(doc.deletedNodes.begin(), doc.deletedNodes.end());
  for (NodeIndex k = 1; k <= last; ++k) {
    Require(Record(doc, k).index == k, "every element stands at its own NodeIndex");
    // Deleted positions rate -1, the document element 0 and every other live element 1.
    const int expected = deleted.count(k) != 0 ? -1 : k == doc.rootNode ? 0 : 1;
    Require(doc.CheckNode(k) == expected, "CheckNode follows deletedNodes and the document element");
  }
  Require(doc.CheckNode(-1) == -1 && doc.CheckNode(0) == -1 && doc.CheckNode(last + 1) == -1,
          "CheckNode refuses what lies outside the table");
}

void RequirePathsLeadBack(const XmlDocument& doc, bool loaded) {
  Require(doc.GetNodePath(0) == "@1", "node 0 is the document element");
  const auto last = static_cast<NodeIndex>(doc.nodes.size());
  const std::vector<bool> reachable = ReachableFromRoot(doc);
  const bool rootSpellable = doc.CheckNode(doc.rootNode) == 0 && IsSpellableFirstStep(Record(doc, doc.rootNode).name);
  // With 100 elements the stride is 100 / 48 + 1 = 3, so k runs 1, 4, 7 and so on; tables under 48
  // elements are checked in full.
  const auto stride = static_cast<NodeIndex>(doc.nodes.size() / kPathChecks + 1);
  for (NodeIndex k = 1; k <= last; k += stride) {
    const Text path = doc.GetNodePath(k);
    if (k == doc.rootNode) {
      Require(path == "@1", "the document element's path is @1");
    } else if (doc.CheckNode(k) < 0) {
      Require(path.empty(), "a deleted element has no path");
      continue;
    } else if (loaded) {
      // Right after a load, an element has a path exactly when the document element reaches it
      // through child lists.
      Require(!path.empty() == reachable[static_cast<std::size_t>(k)],
              "exactly the elements under the document element have a path");
    }
    if (!path.empty()) {
      Require(doc.FindNodeIndex(path) == k, "a built path leads back to its element");
      NodeInfo info;
      Require(doc.GetNode(path, info) && static_cast<const XmlNode&>(info) == Record(doc, k),
              "GetNode of a built path hands out a copy of the element");
    }
    if (loaded && rootSpellable) {
      // For example "Settings/@#5" must find element 5, whatever its place in the tree.
      const Text absolute = Record(doc, doc.rootNode).name + "/@#" + std::to_string(k);
      Require(doc.FindNodeIndex(absolute) == k, "an absolute step after the document element's name reaches any k");
    }
  }
}

void RequireWrittenTextReloads(const Text& text, bool byteForByte) {
  XmlDocument reloaded;
  // A failed reload is allowed only where the rules make no promise, and it must then leave an
  // empty document.
  if (!reloaded.LoadFromBytes(text)) {
    Require(!byteForByte, "a written text loads");
    RequireEmptyDocument(reloaded);
    return;
  }
  RequireLoadedTable(reloaded);
  if (byteForByte) Require(reloaded.GetXmlText() == text, "a written text is written back byte for byte");
}

}  // namespace wexlor::fuzzing
