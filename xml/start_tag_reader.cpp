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

bool IsKept(ByteView headPiece) {
  // Most pieces start with the name they hold, which settles it.
  if (!headPiece.empty() && !IsBlank(headPiece.front()) && headPiece.front() != '/') return true;
  return !IsWhitespaceOnly(headPiece) && !IsSlashOnly(headPiece);
}

// One piece of a head: where it lies, where its first "=" stands (npos when
// it has none), how many double quotes it holds and whether it holds a zero
// byte.
struct HeadPiece {
  ByteView bytes;
  std::size_t equals = ByteView::npos;
  std::size_t quotes = 0;
  bool holdsZero = false;
};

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

enum class HeadCut { kRead, kRejected, kBlankBesideEquals };

// Cuts `head` at every space outside double quotes in one pass that also
// notes what each piece needs, and hands `visit` the pieces, stopping as soon
// as it returns false. A closing "/" of an empty-element tag would be a piece
// of its own, but one that is neither the name nor kept, so it is left off.
// Unless `blanksChecked`, a blank beside "=" stops the cut: such a head is cut
// again once it is rewritten.
template <typename Visit>
HeadCut CutPieces(ByteView head, bool blanksChecked, Visit visit) {
  const ByteView body = !head.empty() && head.back() == '/' ? head.substr(0, head.size() - 1) : head;
  bool insideQuotes = false;
  HeadPiece piece;
  std::size_t pieceStart = 0;
  for (std::size_t pos = 0; pos < body.size(); ++pos) {
    switch (kHeadBytes.of[static_cast<unsigned char>(body[pos])]) {
      case HeadByte::kPlain:
        break;
      case HeadByte::kQuote:
        insideQuotes = !insideQuotes;
        ++piece.quotes;
        break;
      case HeadByte::kSpace:
        if (insideQuotes) break;
        piece.bytes = body.substr(pieceStart, pos - pieceStart);
        if (!visit(piece)) {
          // A blank beside "=" further on would move where this piece ends.
          const bool rewritten = !blanksChecked && HasBlankBesideEquals(body.substr(pos));
          return rewritten ? HeadCut::kBlankBesideEquals : HeadCut::kRejected;
        }
        piece = HeadPiece();
        pieceStart = pos + 1;
        break;
      case HeadByte::kEquals:
        if (!blanksChecked && ((pos > 0 && IsBlank(body[pos - 1])) ||
                               (pos + 1 < body.size() && IsBlank(body[pos + 1])))) {
          return HeadCut::kBlankBesideEquals;
        }
        if (piece.equals == ByteView::npos) piece.equals = pos - pieceStart;
        break;
      case HeadByte::kZero:
        piece.holdsZero = true;
        break;
    }
  }
  piece.bytes = body.substr(pieceStart);
  return visit(piece) ? HeadCut::kRead : HeadCut::kRejected;
}

// Cuts the head and hands `onName` the element name, then `onAttribute` the
// name and the value (quotes still in it) of each attribute, each ending at
// its first zero byte, with the number of quotes in the piece. The first
// kept piece stands where the name stood and is never read as an attribute,
// even when the name itself was empty. A head with blanks beside "=" is
// rewritten and read again: `restart` first undoes what the first reading
// handed on.
template <typename OnName, typename OnAttribute, typename Restart>
bool CutHead(ByteView head, OnName onName, OnAttribute onAttribute, Restart restart) {
  const auto cut = [&](ByteView bytes, bool blanksChecked) {
    bool namePiece = true;
    bool firstKept = true;
    return CutPieces(bytes, blanksChecked, [&](const HeadPiece& piece) {
      const auto asText = [&](ByteView part) { return piece.holdsZero ? UpToFirstZero(part) : part; };
      if (namePiece) {
        namePiece = false;
        onName(asText(piece.bytes));
      }
      if (!IsKept(piece.bytes)) return true;
      if (firstKept) {
        firstKept = false;
        return true;
      }
      if (piece.equals == ByteView::npos) return false;
      onAttribute(asText(piece.bytes.substr(0, piece.equals)), asText(piece.bytes.substr(piece.equals + 1)),
                  piece.quotes);
      return true;
    });
  };
  HeadCut result = cut(head, false);
  if (result == HeadCut::kBlankBesideEquals) {
    restart();
    Bytes normalizedHead(head);
    NormalizeAroundEquals(normalizedHead);
    // A mixed run of blanks may leave one beside "=": the rewritten head is
    // cut as it is.
    result = cut(normalizedHead, true);
  }
  return result == HeadCut::kRead;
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

bool ReadTagHead(ByteView head, Text& name, AttributeList& attributes) {
  const std::size_t attributesBefore = attributes.size();
  return CutHead(
      head, [&](ByteView elementName) { name.assign(elementName); },
      [&](ByteView attributeName, ByteView value, std::size_t quotes) {
        XmlAttribute& attribute = attributes.emplace_back();
        attribute.name.assign(attributeName);
        AssignWithoutQuotes(value, quotes, attribute.value);
      },
      [&] { attributes.resize(attributesBefore); });
}

bool IsReadableTagHead(ByteView head) {
  return CutHead(head, [](ByteView) {}, [](ByteView, ByteView, std::size_t) {}, [] {});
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
