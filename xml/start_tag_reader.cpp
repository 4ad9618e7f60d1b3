#include <algorithm>
#include <cstddef>
#include <vector>

#include "xml/byte_routines.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

// Cuts the head of a tag at every space outside double quotes. A closing "/"
// of an empty-element tag becomes a piece of its own. Pieces may be empty and
// point into `head`.
std::vector<ByteView> CutHead(ByteView head) {
  std::vector<ByteView> pieces;
  const bool selfClosing = !head.empty() && head.back() == '/';
  const ByteView body = selfClosing ? head.substr(0, head.size() - 1) : head;
  bool insideQuotes = false;
  std::size_t pieceStart = 0;
  for (std::size_t pos = 0; pos < body.size(); ++pos) {
    if (body[pos] == '"') {
      insideQuotes = !insideQuotes;
    } else if (body[pos] == ' ' && !insideQuotes) {
      pieces.push_back(body.substr(pieceStart, pos - pieceStart));
      pieceStart = pos + 1;
    }
  }
  pieces.push_back(body.substr(pieceStart));
  if (selfClosing) pieces.push_back(head.substr(head.size() - 1));
  return pieces;
}

// True when the piece holds one "/" and otherwise only blanks.
bool IsSlashOnly(ByteView piece) {
  const std::size_t slash = piece.find('/');
  return slash != ByteView::npos && IsWhitespaceOnly(piece.substr(0, slash)) &&
         IsWhitespaceOnly(piece.substr(slash + 1));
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
  Bytes head(piece.substr(0, headLength));
  NormalizeAroundEquals(head);
  const std::vector<ByteView> headPieces = CutHead(head);

  record.name = ToText(headPieces.front());

  if (hasContent) {
    const std::size_t contentLength =
        std::min(pieceLength > gtPosition ? pieceLength - gtPosition : 0, piece.size());
    record.text = RestoreCdata(piece.substr(piece.size() - contentLength));
  }

  bool firstKept = true;
  for (ByteView headPiece : headPieces) {
    if (IsWhitespaceOnly(headPiece) || IsSlashOnly(headPiece)) continue;
    // The first piece that survives stands where the name stood and is never
    // read as an attribute, even when the name itself was empty.
    if (firstKept) {
      firstKept = false;
      continue;
    }
    const std::size_t equals = headPiece.find('=');
    if (equals == ByteView::npos) return 0;
    XmlAttribute& attribute = record.attributes.emplace_back();
    attribute.name = ToText(headPiece.substr(0, equals));
    attribute.value = ToText(headPiece.substr(equals + 1));
    std::erase(attribute.value, '"');
  }
  return 1;
}

}  // namespace wexlor
