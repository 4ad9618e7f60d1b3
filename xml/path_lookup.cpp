#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "xml/node_access.h"
#include "xml/step_number.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

constexpr NodeIndex kFailed = -1;

// Hands `visit` the steps of a path, cut at every "/" that starts a
// character, so the second byte of a double-byte character never cuts. A
// trailing separator adds no step; an empty path has none. Stops, and returns
// false, as soon as `visit` returns false.
template <typename Visit>
bool ForEachPathStep(ByteView path, Visit visit) {
  std::size_t stepStart = 0;
  for (std::size_t pos = 0; pos < path.size(); pos += CharLength(path, pos)) {
    if (path[pos] == '/') {
      if (!visit(path.substr(stepStart, pos - stepStart))) return false;
      stepStart = pos + 1;
    }
  }
  return stepStart >= path.size() || visit(path.substr(stepStart));
}

NodeIndex ResolveAbsoluteStep(ByteView step) {
  std::optional<std::int32_t> number = ReadStepNumber(step.substr(2));
  if (!number) return kFailed;
  // Only the literal "@#0" names the document element: "@#", "@#00" or "@#x"
  // read as 0 too but are taken as mistakes.
  if (*number == 0 && step != "@#0") return kFailed;
  return *number;
}

NodeIndex ResolveOrdinalStep(const XmlNode* context, ByteView step) {
  std::optional<std::int32_t> number = ReadStepNumber(step.substr(1));
  if (!number) return kFailed;
  if (context == nullptr) return *number == 1 ? 0 : kFailed;
  if (*number < 1 || static_cast<std::size_t>(*number) > context->children.size()) return kFailed;
  return context->children[static_cast<std::size_t>(*number) - 1];
}

NodeIndex ResolveNameStep(const XmlDocument& doc, const XmlNode* context, ByteView step) {
  if (context == nullptr) {
    if (!IsInTable(doc, doc.rootNode)) return kFailed;
    return doc.nodes[static_cast<std::size_t>(doc.rootNode) - 1].name == step ? 0 : kFailed;
  }
  for (NodeIndex child : context->children) {
    if (!IsInTable(doc, child)) continue;
    const XmlNode& record = doc.nodes[static_cast<std::size_t>(child) - 1];
    if (record.name == step) return record.index;
  }
  return kFailed;
}

// The element a whole path names, or -1. The last step is not checked against
// deletedNodes, but it never reaches beyond the table.
NodeIndex ResolvePath(const XmlDocument& doc, const Text& path) {
  NodeIndex current = kFailed;
  Text step;
  const bool resolved = ForEachPathStep(path, [&](ByteView stepBytes) {
    step.assign(stepBytes);
    NodeIndex result = doc.ResolvePathStep(current, step);
    if (result == kFailed) return false;
    current = result == 0 ? doc.rootNode : result;
    return true;
  });
  return resolved && IsInTable(doc, current) ? current : kFailed;
}

}  // namespace

NodeIndex XmlDocument::ResolvePathStep(NodeIndex context, const Text& step) const {
  const XmlNode* contextRecord = nullptr;
  if (context >= 0) {
    contextRecord = FindLiveRecord(*this, context);
    if (contextRecord == nullptr) return kFailed;
  }
  ByteView view(step);
  if (view.size() >= 2 && view[0] == '@' && view[1] == '#') return ResolveAbsoluteStep(view);
  if (view == "@") return kFailed;
  if (!view.empty() && view[0] == '@') return ResolveOrdinalStep(contextRecord, view);
  return ResolveNameStep(*this, contextRecord, view);
}

NodeIndex XmlDocument::FindNodeIndex(const Text& path) const {
  NodeIndex found = ResolvePath(*this, path);
  return found == kFailed ? kFailed : nodes[static_cast<std::size_t>(found) - 1].index;
}

bool XmlDocument::GetNode(const Text& path, NodeInfo& info) const {
  info.attributes.clear();
  info.children.clear();
  NodeIndex found = ResolvePath(*this, path);
  if (found == kFailed) return false;
  // Copied into the caller's record, whose room is reused: a caller that
  // walks many elements with one NodeInfo allocates little per element.
  static_cast<XmlNode&>(info) = nodes[static_cast<std::size_t>(found) - 1];
  return true;
}

Text XmlDocument::GetNodePath(NodeIndex i) const {
  if (i == 0 || i == rootNode) return "@1";
  const XmlNode* element = FindLiveRecord(*this, i);
  if (element == nullptr) return {};
  // Child positions from the element upwards; written out in reverse below.
  std::vector<std::size_t> positions;
  while (element->index != rootNode && element->index >= 1) {
    const XmlNode* parent = FindLiveRecord(*this, ListingParent(*this, *element));
    if (parent == nullptr) return {};
    auto listed = std::find(parent->children.begin(), parent->children.end(), element->index);
    // Not listed (a top-level element other than the document element, or a
    // stale parent): no path leads here, and "@1" would name another element.
    if (listed == parent->children.end()) return {};
    positions.push_back(static_cast<std::size_t>(listed - parent->children.begin()) + 1);
    element = parent;
  }
  Text path = "@1";
  for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
    path += "/@";
    path += std::to_string(*position);
  }
  return path;
}

}  // namespace wexlor
