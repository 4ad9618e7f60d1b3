#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "xml/byte_routines.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

constexpr bool IsDroppedFromEndTagName(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// What ReadStartTag filled, moved into a record of its own whose attribute
// list is allocated at its final size. The working record keeps its list's
// room, so that reading the next tag does not grow a list again.
XmlNode TakeRecord(NodeInfo& working) {
  XmlNode record;
  record.name = std::move(working.name);
  record.text = std::move(working.text);
  record.attributes.assign(std::make_move_iterator(working.attributes.begin()),
                           std::make_move_iterator(working.attributes.end()));
  record.children = std::move(working.children);
  record.parent = working.parent;
  record.index = working.index;
  return record;
}

// The most elements the text can complete: each is opened by a tag of its
// own and completed by an end tag or as an empty-element tag. Reserving that
// many records up front spares moving every record each time the table grows,
// and never reserves more than a successful load would hold.
std::size_t MostCompletedElements(ByteView data) {
  std::size_t openingTags = 0;
  std::size_t endTags = 0;
  for (std::size_t lessThan = data.find('<'); lessThan != ByteView::npos;
       lessThan = data.find('<', lessThan + 1)) {
    const char next = lessThan + 1 < data.size() ? data[lessThan + 1] : '\0';
    if (next == '/') {
      ++endTags;
    } else if (next != '?' && next != '!') {
      ++openingTags;
    }
  }
  std::size_t emptyElementTags = 0;
  for (std::size_t slash = data.find("/>"); slash != ByteView::npos; slash = data.find("/>", slash + 2)) {
    ++emptyElementTags;
  }
  return std::min(openingTags, endTags + emptyElementTags);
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
  // Each start tag is read into `working` and then taken from it:
  // ReadStartTag resets everything it fills.
  NodeInfo working;
  // Entry 0 stands for the text outside all elements; it is never completed.
  std::vector<XmlNode> openElements(1);
  Text endTagName;
  nodes.reserve(MostCompletedElements(data));

  // Reads one piece of the text; false when the text cannot be read.
  const auto readPiece = [&](ByteView piece) {
    if (IsWhitespaceOnly(piece)) return true;
    if (piece.front() == '?' || piece.front() == '!') return true;
    const std::size_t gt = piece.rfind('>');
    if (gt == ByteView::npos) return false;
    const bool slashBeforeGt = gt > 0 && piece[gt - 1] == '/';

    if (piece.front() == '/') {
      if (slashBeforeGt) return false;
      ReadEndTagName(piece, endTagName);
      if (openElements.size() == 1) return false;
      XmlNode& element = openElements.back();
      if (endTagName != element.name) return false;
      const NodeIndex completed = NextNodeIndex(nodes.size());
      if (completed == 0) return false;
      openElements[openElements.size() - 2].children.push_back(completed);
      element.index = completed;
      for (NodeIndex child : element.children) {
        nodes[static_cast<std::size_t>(child) - 1].parent = completed;
      }
      if (IsWhitespaceOnly(element.text)) element.text.clear();
      nodes.push_back(std::move(element));
      openElements.pop_back();
      return true;
    }

    const std::size_t gtPosition = gt + 1;
    if (!ReadStartTag(piece, piece.size(), gtPosition, working, !slashBeforeGt)) return false;
    if (slashBeforeGt) {
      const NodeIndex completed = NextNodeIndex(nodes.size());
      if (completed == 0) return false;
      openElements.back().children.push_back(completed);
      working.index = completed;
      nodes.push_back(TakeRecord(working));
    } else {
      openElements.push_back(TakeRecord(working));
    }
    return true;
  };

  bool readable = true;
  if (splitOutsideQuotes) {
    std::vector<ByteView> pieces;
    SplitOutsideQuotes(data, "<", pieces);
    for (std::size_t p = 0; readable && p < pieces.size(); ++p) readable = readPiece(pieces[p]);
  } else {
    // Each piece is read as soon as it is cut, so no list of pieces is built.
    for (std::size_t pieceStart = 0; readable;) {
      const std::size_t lessThan = data.find('<', pieceStart);
      readable = readPiece(data.substr(pieceStart, lessThan == ByteView::npos ? ByteView::npos
                                                                              : lessThan - pieceStart));
      if (lessThan == ByteView::npos) break;
      pieceStart = lessThan + 1;
    }
  }
  if (!readable) {
    Clear();
    return false;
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
  // The runs between dropped bytes are copied into the caller's text, whose
  // room is reused from tag to tag.
  const ByteView bytes = UpToFirstZero(piece);
  name.clear();
  std::size_t runStart = 0;
  for (std::size_t pos = 0; pos <= bytes.size(); ++pos) {
    if (pos < bytes.size() && !IsDroppedFromEndTagName(bytes[pos])) continue;
    if (pos > runStart) name.append(bytes.substr(runStart, pos - runStart));
    runStart = pos + 1;
  }
  return true;
}

}  // namespace wexlor
