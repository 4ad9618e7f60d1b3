#include <algorithm>
#include <cstddef>

#include "xml/byte_routines.h"
#include "xml/xml_document.h"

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
  return !IsWhitespaceOnly(headPiece) && !IsSlashOnly(headPiece);
}

// Hands `visit` the pieces that stand for attributes: every kept piece after
// the first. The first kept piece stands where the name stood and is never
// read as an attribute, even when the name itself was empty.
template <typename Visit>
bool ForEachAttributePiece(ByteView head, Visit visit) {
  bool firstKept = true;
  return ForEachHeadPiece(head, [&](ByteView headPiece) {
    if (!IsKept(headPiece)) return true;
    if (firstKept) {
      firstKept = false;
      return true;
    }
    return visit(headPiece);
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

int XmlDocument::ReadStartTag(ByteView piece, std::size_t pieceLength, std::size_t gtPosition,
                              NodeInfo& record, bool hasContent) const {
  record.name.clear();
  record.text.clear();
  record.attributes.clear();
  record.children.clear();

  // gtPosition counts from 1: the head is everything before the last ">".
  const std::size_t headLength = std::min(gtPosition > 0 ? gtPosition - 1 : 0, piece.size());
  ByteView head = piece.substr(0, headLength);
  // Only a head with blanks beside "=" is copied to be rewritten.
  Bytes normalizedHead;
  if (HasBlankBesideEquals(head)) {
    normalizedHead.assign(head);
    NormalizeAroundEquals(normalizedHead);
    head = normalizedHead;
  }

  if (hasContent) {
    const std::size_t contentLength =
        std::min(pieceLength > gtPosition ? pieceLength - gtPosition : 0, piece.size());
    record.text = RestoreCdata(piece.substr(piece.size() - contentLength));
  }

  // A zero byte ends the name or value it stands in. Most heads hold none,
  // which one search settles for all of them.
  const bool headHoldsZero = head.find('\0') != ByteView::npos;
  const auto asText = [headHoldsZero](ByteView bytes) {
    return headHoldsZero ? UpToFirstZero(bytes) : bytes;
  };

  // The name is the first head piece, kept or not.
  ForEachHeadPiece(head, [&](ByteView firstPiece) {
    record.name.assign(asText(firstPiece));
    return false;
  });

  const bool readable = ForEachAttributePiece(head, [&](ByteView attributePiece) {
    const std::size_t equals = attributePiece.find('=');
    if (equals == ByteView::npos) return false;
    XmlAttribute& attribute = record.attributes.emplace_back();
    attribute.name.assign(asText(attributePiece.substr(0, equals)));
    AppendWithoutQuotes(asText(attributePiece.substr(equals + 1)), attribute.value);
    return true;
  });
  return readable ? 1 : 0;
}

}  // namespace wexlor
