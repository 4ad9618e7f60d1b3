#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "xml/byte_routines.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

void CutAtEveryLessThan(ByteView data, std::vector<ByteView>& pieces) {
  pieces.clear();
  std::size_t pieceStart = 0;
  for (std::size_t lessThan = data.find('<'); lessThan != ByteView::npos;
       lessThan = data.find('<', pieceStart)) {
    pieces.push_back(data.substr(pieceStart, lessThan - pieceStart));
    pieceStart = lessThan + 1;
  }
  pieces.push_back(data.substr(pieceStart));
}

// The NodeIndex that the next completed element gets, or 0 when a NodeIndex
// can no longer hold it.
NodeIndex NextNodeIndex(std::size_t storedCount) {
  if (storedCount >= static_cast<std::size_t>(std::numeric_limits<NodeIndex>::max())) return 0;
  return static_cast<NodeIndex>(storedCount + 1);
}

}  // namespace

bool XmlDocument::LoadFromBytes(ByteView data, std::optional<bool> forceUtf8,
                                std::optional<bool> splitOutsideQuotes) {
  Clear();
  Bytes prepared(data);
  ConvertEncoding(prepared, forceUtf8.value_or(false));
  if (ShieldCdata(prepared) < 0) {
    Clear();
    return false;
  }
  return ParseXml(prepared, splitOutsideQuotes.value_or(false));
}

bool XmlDocument::ParseXml(ByteView data, bool splitOutsideQuotes) {
  std::vector<ByteView> pieces;
  if (splitOutsideQuotes) {
    SplitOutsideQuotes(data, "<", pieces);
  } else {
    CutAtEveryLessThan(data, pieces);
  }

  const auto fail = [this] {
    Clear();
    return false;
  };

  // Each start tag is read into `working` and then moved on: ReadStartTag
  // resets everything it fills.
  NodeInfo working;
  // Entry 0 stands for the text outside all elements; it is never completed.
  std::vector<XmlNode> openElements(1);
  Text endTagName;

  for (ByteView piece : pieces) {
    if (IsWhitespaceOnly(piece)) continue;
    if (piece.front() == '?' || piece.front() == '!') continue;
    const std::size_t gt = piece.rfind('>');
    if (gt == ByteView::npos) return fail();
    const bool slashBeforeGt = gt > 0 && piece[gt - 1] == '/';

    if (piece.front() == '/') {
      if (slashBeforeGt) return fail();
      ReadEndTagName(piece, endTagName);
      if (openElements.size() == 1) return fail();
      XmlNode& element = openElements.back();
      if (endTagName != element.name) return fail();
      const NodeIndex completed = NextNodeIndex(nodes.size());
      if (completed == 0) return fail();
      openElements[openElements.size() - 2].children.push_back(completed);
      element.index = completed;
      for (NodeIndex child : element.children) {
        nodes[static_cast<std::size_t>(child) - 1].parent = completed;
      }
      if (IsWhitespaceOnly(element.text)) element.text.clear();
      nodes.push_back(std::move(element));
      openElements.pop_back();
      continue;
    }

    const std::size_t gtPosition = gt + 1;
    if (!ReadStartTag(piece, piece.size(), gtPosition, working, !slashBeforeGt)) return fail();
    if (slashBeforeGt) {
      const NodeIndex completed = NextNodeIndex(nodes.size());
      if (completed == 0) return fail();
      openElements.back().children.push_back(completed);
      working.index = completed;
      nodes.push_back(std::move(working));
    } else {
      openElements.push_back(std::move(working));
    }
  }
  rootNode = static_cast<NodeIndex>(nodes.size());
  return true;
}

void XmlDocument::SplitOutsideQuotes(ByteView data, ByteView delimiter,
                                     std::vector<ByteView>& pieces) const {
  pieces.clear();
  if (delimiter.size() != 1) {
    pieces.push_back(data);
    return;
  }
  bool outsideQuotes = true;
  std::size_t pieceStart = 0;
  for (std::size_t pos = 0; pos < data.size(); ++pos) {
    if (data[pos] == '"') outsideQuotes = !outsideQuotes;
    if (data[pos] == delimiter.front() && outsideQuotes) {
      pieces.push_back(data.substr(pieceStart, pos - pieceStart));
      pieceStart = pos + 1;
    }
  }
  pieces.push_back(data.substr(pieceStart));
}

bool XmlDocument::ReadEndTagName(ByteView piece, Text& name) const {
  Bytes stripped = StripWhitespace(piece);
  std::erase(stripped, '/');
  std::erase(stripped, '>');
  name = ToText(stripped);
  return true;
}

}  // namespace wexlor
