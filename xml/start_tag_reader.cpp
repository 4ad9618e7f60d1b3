#include <algorithm>
#include <cstddef>

#include "xml/byte_routines.h"
#include "xml/load_stages.h"
#include "xml/tag_head.h"

namespace wexlor {
namespace {

// Hands `visit` each piece of the head of a tag, cut at every space outside
// double quotes; a closing "/" of an empty-element tag comes as a piece of its
// own. The pieces are visited in place rather than collected, so a tag costs
// no list of its own. Stops, and returns false, as soon as `visit` returns false.
template <typename Visit>
bool ForEachHeadPiece(ByteView head, Visit visit) {
  const bool selfClosing = !head.empty() && head.back() == '/';
  const ByteView body = selfClosing ? head.substr(0, head.size() - 1) : head;
  if (!ForEachPieceOutsideQuotes(body, [&](ByteView piece, bool) { return visit(piece); })) return false;
  return !selfClosing || visit(head.substr(head.size() - 1));
}

// True when the piece holds one "/" and otherwise only blanks.
bool IsSlashOnly(ByteView piece) {
  const std::size_t slash = piece.find('/');
  return slash != ByteView::npos && IsWhitespaceOnly(piece.substr(0, slash)) &&
         IsWhitespaceOnly(piece.substr(slash + 1));
}

bool IsKept(ByteView headPiece) {
  // Most pieces start with the name they hold, which settles it.
  if (!headPiece.empty() && !IsBlank(headPiece.front()) && headPiece.front() != '/') return true;
  return !IsWhitespaceOnly(headPiece) && !IsSlashOnly(headPiece);
}

// Cuts the head and hands `onName` the element name, then `onAttribute` the
// name and the value (quotes still in it) of each attribute, each ending at
// its first zero byte. The first kept piece stands where the name stood and
// is never read as an attribute, even when the name itself was empty.
template <typename OnName, typename OnAttribute>
bool CutHead(ByteView head, OnName onName, OnAttribute onAttribute) {
  // Only a head with blanks beside "=" is copied to be rewritten.
  Bytes normalizedHead;
  if (HasBlankBesideEquals(head)) {
    normalizedHead.assign(head);
    NormalizeAroundEquals(normalizedHead);
    head = normalizedHead;
  }
  // A zero byte ends the name or value it stands in. Most heads hold none,
  // which one search settles for all of them.
  const bool headHoldsZero = head.find('\0') != ByteView::npos;
  const auto asText = [headHoldsZero](ByteView bytes) {
    return headHoldsZero ? UpToFirstZero(bytes) : bytes;
  };

  bool namePiece = true;
  bool firstKept = true;
  return ForEachHeadPiece(head, [&](ByteView headPiece) {
    if (namePiece) {
      namePiece = false;
      onName(asText(headPiece));
    }
    if (!IsKept(headPiece)) return true;
    if (firstKept) {
      firstKept = false;
      return true;
    }
    const std::size_t equals = headPiece.find('=');
    if (equals == ByteView::npos) return false;
    onAttribute(asText(headPiece.substr(0, equals)), asText(headPiece.substr(equals + 1)));
    return true;
  });
}

void AppendWithoutQuotes(ByteView bytes, Text& out) {
  // The usual value is one quoted run, whose two quotes go without a search.
  if (bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"') {
    bytes = bytes.substr(1, bytes.size() - 2);
  }
  for (std::size_t quote = bytes.find('"'); quote != ByteView::npos; quote = bytes.find('"')) {
    out.append(bytes.substr(0, quote));
    bytes.remove_prefix(quote + 1);
  }
  out.append(bytes);
}

}  // namespace

bool ReadTagHead(ByteView head, Text& name, AttributeList& attributes) {
  return CutHead(
      head, [&](ByteView elementName) { name.assign(elementName); },
      [&](ByteView attributeName, ByteView value) {
        XmlAttribute& attribute = attributes.emplace_back();
        attribute.name.assign(attributeName);
        AppendWithoutQuotes(value, attribute.value);
      });
}

bool IsReadableTagHead(ByteView head) {
  return CutHead(head, [](ByteView) {}, [](ByteView, ByteView) {});
}

int XmlDocument::ReadStartTag(ByteView piece, std::size_t pieceLength, std::size_t gtPosition,
                              NodeInfo& record, bool hasContent) const {
  record.name.clear();
  record.text.clear();
  record.attributes.clear();
  record.children.clear();
  if (hasContent) {
    const std::size_t contentLength =
        std::min(pieceLength > gtPosition ? pieceLength - gtPosition : 0, piece.size());
    record.text.assign(RestoredText(*this, piece.substr(piece.size() - contentLength)));
  }
  // gtPosition counts from 1: the head is everything before the last ">".
  const std::size_t headLength = std::min(gtPosition > 0 ? gtPosition - 1 : 0, piece.size());
  return ReadTagHead(piece.substr(0, headLength), record.name, record.attributes) ? 1 : 0;
}

}  // namespace wexlor
