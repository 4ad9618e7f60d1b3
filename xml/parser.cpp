#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "xml/byte_routines.h"
#include "xml/code_page.h"
#include "xml/load_stages.h"
#include "xml/tag_head.h"

namespace wexlor {
namespace {

constexpr bool IsDroppedFromEndTagName(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// Whether the name that ReadEndTagName reads from `piece` is `name`, found
// without building that name.
bool EndTagSpells(ByteView piece, ByteView name) {
  std::size_t matched = 0;
  for (char c : UpToFirstZero(piece)) {
    if (IsDroppedFromEndTagName(c)) continue;
    if (matched == name.size() || name[matched] != c) return false;
    ++matched;
  }
  return matched == name.size();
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

// An element whose end tag is still due: the piece its start tag begins,
// which has been found readable, and where its children begin among the
// children of all open elements. Only the innermost open element's record is
// kept as it was read; another one is read again from its piece when it
// completes, so that a deep document holds one small entry per level instead
// of a record.
struct OpenElement {
  ByteView piece;
  std::size_t firstChild;
};

}  // namespace

bool XmlDocument::LoadFromBytes(ByteView data, std::optional<bool> forceUtf8,
                                std::optional<bool> splitOutsideQuotes) {
  Clear();
  // The caller's bytes are read where they lie, and copied only by a stage
  // that changes them: ASCII converts to itself, and most files hold no CDATA
  // section.
  ByteView text = data;
  Bytes prepared;
  if (ReadsAsUtf8(data, forceUtf8.value_or(false))) {
    text = UpToFirstZero(data);
    if (FindHighByte(text) != ByteView::npos) {
      prepared.assign(text);
      ConvertUtf8ToGbk(prepared);
      text = prepared;
    }
  }
  Bytes shielded;
  const int sections = ShieldCdataInto(*this, text, shielded);
  if (sections < 0) {
    Clear();
    return false;
  }
  if (sections > 0) {
    prepared = std::move(shielded);
    text = prepared;
  }
  return ParseXml(text, splitOutsideQuotes.value_or(false));
}

bool XmlDocument::ParseXml(ByteView data, bool splitOutsideQuotes) {
  // A deque grows without moving what it holds, so a deep document never
  // holds its open elements twice.
  std::deque<OpenElement> openElements;
  // The children completed so far of every open element, the innermost
  // element's last.
  std::vector<NodeIndex> openChildren;
  TagHeadReader headReader;
  // The record of the innermost open element while nothing has opened
  // inside it since: most elements are leaves, read once.
  XmlNode innermost;
  bool innermostIsRead = false;
  nodes.reserve(MostCompletedElements(data));

  // Reads the element that `piece` opens into the empty `record`.
  const auto readElement = [&](ByteView piece, std::size_t gt, bool hasContent, XmlNode& record) {
    if (!headReader.Read(piece.substr(0, gt), record.name, record.attributes)) return false;
    if (hasContent) {
      const ByteView text = RestoredText(*this, piece.substr(gt + 1));
      if (!IsWhitespaceOnly(text)) record.text.assign(text);
    }
    return true;
  };

  // Numbers the record just stored at the end of the table, links the
  // children completed since `firstChild` to it, and lists it among the
  // children of the element that is now innermost.
  const auto complete = [&](std::size_t firstChild) {
    XmlNode& record = nodes.back();
    const auto completed = static_cast<NodeIndex>(nodes.size());
    record.index = completed;
    const auto children = openChildren.begin() + static_cast<std::ptrdiff_t>(firstChild);
    record.children.assign(children, openChildren.end());
    openChildren.erase(children, openChildren.end());
    for (NodeIndex child : record.children) nodes[static_cast<std::size_t>(child) - 1].parent = completed;
    if (!openElements.empty()) openChildren.push_back(completed);
  };

  // Reads one piece of the text; false when the text cannot be read.
  const auto readPiece = [&](ByteView piece) {
    if (IsWhitespaceOnly(piece)) return true;
    if (piece.front() == '?' || piece.front() == '!') return true;
    const std::size_t gt = FindLastByte(piece, '>');
    if (gt == ByteView::npos) return false;
    const bool slashBeforeGt = gt > 0 && piece[gt - 1] == '/';

    if (piece.front() == '/') {
      if (slashBeforeGt || openElements.empty()) return false;
      const OpenElement element = openElements.back();
      openElements.pop_back();
      if (NextNodeIndex(nodes.size()) == 0) return false;
      if (innermostIsRead) {
        nodes.push_back(std::move(innermost));
      } else if (!readElement(element.piece, FindLastByte(element.piece, '>'), true, nodes.emplace_back())) {
        return false;
      }
      innermostIsRead = false;
      complete(element.firstChild);
      return EndTagSpells(piece, nodes.back().name);
    }
    if (slashBeforeGt) {
      if (NextNodeIndex(nodes.size()) == 0) return false;
      if (!readElement(piece, gt, false, nodes.emplace_back())) return false;
      complete(openChildren.size());
      return true;
    }
    innermost = XmlNode();
    if (!readElement(piece, gt, true, innermost)) return false;
    innermostIsRead = true;
    openElements.push_back({piece, openChildren.size()});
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
