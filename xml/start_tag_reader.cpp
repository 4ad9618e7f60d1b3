#include <algorithm>
#include <cstddef>

#include "xml/byte_routines.h"
#include "xml/load_stages.h"
#include "xml/tag_head.h"

namespace wexlor {
namespace {

// True when the piece holds one "/" and otherwise only blanks.
bool IsSlashOnly(ByteView piece) {
  const std::size_t slash = piece.find('/');
  return slash != ByteView::npos && IsWhitespaceOnly(piece.substr(0, slash)) &&
         IsWhitespaceOnly(piece.substr(slash + 1));
}

inline bool IsKept(ByteView headPiece) {
  // Most pieces start with the name they hold, which settles it.
  if (!headPiece.empty() && !IsBlank(headPiece.front()) && headPiece.front() != '/') return true;
  return !IsWhitespaceOnly(headPiece) && !IsSlashOnly(headPiece);
}

// What a byte can do while a head is cut; most bytes do nothing.
enum class HeadByte : unsigned char { kPlain, kQuote, kSpace, kEquals, kZero };

constexpr HeadByte ClassOf(unsigned char c) {
  switch (c) {
    case '"': return HeadByte::kQuote;
    case ' ': return HeadByte::kSpace;
    case '=': return HeadByte::kEquals;
    case '\0': return HeadByte::kZero;
    default: return HeadByte::kPlain;
  }
}

struct HeadByteTable {
  HeadByte of[256];
  constexpr HeadByteTable() : of() {
    for (int c = 0; c < 256; ++c) of[c] = ClassOf(static_cast<unsigned char>(c));
  }
};
constexpr HeadByteTable kHeadBytes;

HeadByte ClassAt(ByteView body, std::size_t pos) {
  return kHeadBytes.of[static_cast<unsigned char>(body[pos])];
}

// Position of the first byte from `pos` on that is not plain: names and
// values are passed over in one run.
std::size_t SkipPlainBytes(ByteView body, std::size_t pos) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
  const std::size_t size = body.size();
  while (pos < size && kHeadBytes.of[bytes[pos]] == HeadByte::kPlain) ++pos;
  return pos;
}

// `quotes` counts the quotes of the whole piece, so a value that begins and
// ends with one of just two holds no other.
void AssignWithoutQuotes(ByteView bytes, std::size_t quotes, Text& out) {
  const bool quotedRun = bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"';
  if (quotedRun) bytes = bytes.substr(1, bytes.size() - 2);
  if (quotedRun && quotes == 2) {
    out.assign(bytes);
    return;
  }
  out.clear();
  for (std::size_t quote = bytes.find('"'); quote != ByteView::npos; quote = bytes.find('"')) {
    out.append(bytes.substr(0, quote));
    bytes.remove_prefix(quote + 1);
  }
  out.append(bytes);
}

}  // namespace

// A closing "/" of an empty-element tag would be a piece of its own, but one
// that is neither the name nor kept, so it is left off. Unless
// `blanksChecked`, a blank beside "=" stops the cut: such a head is cut again
// once it is rewritten.
bool TagHeadReader::Cut(ByteView head, bool blanksChecked) {
  pieces_.clear();
  const ByteView body = !head.empty() && head.back() == '/' ? head.substr(0, head.size() - 1) : head;
  bool insideQuotes = false;
  Piece piece;
  std::size_t pieceStart = 0;
  for (std::size_t pos = SkipPlainBytes(body, 0); pos < body.size(); pos = SkipPlainBytes(body, pos + 1)) {
    switch (ClassAt(body, pos)) {
      case HeadByte::kPlain:
        break;
      case HeadByte::kQuote:
        insideQuotes = !insideQuotes;
        ++piece.quotes;
        break;
      case HeadByte::kSpace:
        if (insideQuotes) break;
        piece.bytes = body.substr(pieceStart, pos - pieceStart);
        pieces_.push_back(piece);
        piece = Piece();
        pieceStart = pos + 1;
        break;
      case HeadByte::kEquals:
        if (!blanksChecked && ((pos > 0 && IsBlank(body[pos - 1])) ||
                               (pos + 1 < body.size() && IsBlank(body[pos + 1])))) {
          return false;
        }
        if (piece.equals == ByteView::npos) piece.equals = pos - pieceStart;
        break;
      case HeadByte::kZero:
        piece.holdsZero = true;
        break;
    }
  }
  piece.bytes = body.substr(pieceStart);
  pieces_.push_back(piece);
  return true;
}

void TagHeadReader::CutRewritten(ByteView head) {
  if (Cut(head, false)) return;
  rewritten_.assign(head);
  NormalizeAroundEquals(rewritten_);
  // A mixed run of blanks may leave one beside "=": the rewritten head is cut
  // as it is.
  Cut(rewritten_, true);
}

namespace {

// A zero byte ends the name or value it stands in.
ByteView AsText(const TagHeadReader::Piece& piece, ByteView part) {
  return piece.holdsZero ? UpToFirstZero(part) : part;
}

// The attribute pieces: every kept piece after the first, which stands where
// the name stood and is never read as an attribute, even when the name itself
// was empty. Hands each to `visit` and stops, returning false, at the first
// that holds no "=".
template <typename Visit>
bool ForEachAttributePiece(const std::vector<TagHeadReader::Piece>& pieces, Visit visit) {
  bool firstKept = true;
  for (const TagHeadReader::Piece& piece : pieces) {
    if (!IsKept(piece.bytes)) continue;
    if (firstKept) {
      firstKept = false;
      continue;
    }
    if (piece.equals == ByteView::npos) return false;
    visit(piece);
  }
  return true;
}

}  // namespace

bool TagHeadReader::Read(ByteView head, Text& name, AttributeList& attributes) {
  CutRewritten(head);
  name.assign(AsText(pieces_.front(), pieces_.front().bytes));
  std::size_t count = 0;
  ForEachAttributePiece(pieces_, [&](const Piece&) { ++count; });
  attributes.reserve(attributes.size() + count);
  return ForEachAttributePiece(pieces_, [&](const Piece& piece) {
    XmlAttribute& attribute = attributes.emplace_back();
    attribute.name.assign(AsText(piece, piece.bytes.substr(0, piece.equals)));
    AssignWithoutQuotes(AsText(piece, piece.bytes.substr(piece.equals + 1)), piece.quotes, attribute.value);
  });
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
  TagHeadReader reader;
  return reader.Read(piece.substr(0, headLength), record.name, record.attributes) ? 1 : 0;
}

}  // namespace wexlor
