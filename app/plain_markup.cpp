#include "app/plain_markup.h"

#include <algorithm>

#include "xml/byte_routines.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

ByteView TrimBlanks(ByteView text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One pass over the text: find_first_of would search the set once per byte.
bool HasAny(ByteView text, ByteView bytes) {
  return std::any_of(text.begin(), text.end(),
                     [bytes](char c) { return std::find(bytes.begin(), bytes.end(), c) != bytes.end(); });
}

bool HasQuote(ByteView text) {
  return text.find('"') != ByteView::npos;
}

// name="value" with a name of its own and nothing after the closing quote.
bool IsPlainAttribute(ByteView token) {
  const std::size_t equals = token.find('=');
  if (equals == 0 || equals == ByteView::npos || HasQuote(token.substr(0, equals))) return false;
  const ByteView quoted = token.substr(equals + 1);
  return quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"' &&
         !HasQuote(quoted.substr(1, quoted.size() - 2));
}

// The part of a tag before ">" (and before "/" for an empty-element tag):
// a name, then name="value" attributes, separated by spaces, with spaces
// allowed around "=".
bool IsPlainTagHead(ByteView head) {
  bool insideQuotes = false;
  std::size_t quoteStart = 0;
  for (std::size_t pos = 0; pos < head.size(); ++pos) {
    const char c = head[pos];
    if (c == '"') {
      // The reader takes blanks away next to every "=", inside values too.
      if (insideQuotes && HasBlankBesideEquals(head.substr(quoteStart, pos - quoteStart))) return false;
      insideQuotes = !insideQuotes;
      quoteStart = pos + 1;
    } else if (!insideQuotes && (c == '\t' || c == '\r' || c == '\n')) {
      return false;  // the reader cuts a tag at spaces only
    }
  }
  if (insideQuotes) return false;

  // Only a head with blanks beside "=" is copied to be rewritten.
  Bytes normalized;
  ByteView tokens = head;
  if (HasBlankBesideEquals(head)) {
    normalized.assign(head);
    NormalizeAroundEquals(normalized);
    tokens = normalized;
  }
  bool first = true;
  return ForEachPieceOutsideQuotes(tokens, [&first](ByteView token, bool) {
    if (first) {
      first = false;
      return !token.empty() && !HasAny(token, "\"=/");
    }
    return token.empty() || IsPlainAttribute(token);
  });
}

}  // namespace

std::optional<std::size_t> CountPlainElements(ByteView content) {
  // Most files hold no CDATA section: they are read as they are, and no
  // marker can stand in them.
  XmlDocument scratch;
  Bytes shieldedCopy;
  ByteView shielded = content;
  ByteView marker;
  if (content.find("[CDATA[") != ByteView::npos) {
    shieldedCopy.assign(content);
    if (scratch.ShieldCdata(shieldedCopy) < 0) return std::nullopt;
    shielded = shieldedCopy;
    marker = scratch.cdataMarker;
  }

  std::size_t elements = 0;
  std::size_t lessThan = shielded.find('<');
  if (!IsWhitespaceOnly(shielded.substr(0, lessThan))) return std::nullopt;
  for (bool first = true; lessThan != ByteView::npos; first = false) {
    const std::size_t next = shielded.find('<', lessThan + 1);
    const ByteView piece = shielded.substr(lessThan + 1, next - lessThan - 1);
    lessThan = next;

    if (IsWhitespaceOnly(piece)) return std::nullopt;  // a "<" that opens nothing
    if (piece.front() == '!') return std::nullopt;
    if (piece.front() == '?') {
      const std::size_t end = piece.find("?>");
      if (!first || piece.substr(0, 5) != "?xml " || end == ByteView::npos ||
          !IsWhitespaceOnly(piece.substr(end + 2))) {
        return std::nullopt;
      }
      continue;
    }
    const std::size_t gt = piece.find('>');
    if (gt == ByteView::npos || piece.find('>', gt + 1) != ByteView::npos) return std::nullopt;
    const ByteView after = piece.substr(gt + 1);
    if (piece.front() == '/') {
      if (!IsWhitespaceOnly(after)) return std::nullopt;
      continue;
    }

    const bool emptyElement = gt > 0 && piece[gt - 1] == '/';
    if (!IsPlainTagHead(piece.substr(0, emptyElement ? gt - 1 : gt))) return std::nullopt;
    if (emptyElement && !IsWhitespaceOnly(after)) return std::nullopt;
    // A CDATA section stands for the whole text it is in.
    if (!marker.empty() && after.find(marker) != ByteView::npos) {
      const ByteView reference = TrimBlanks(after);
      if (reference.substr(0, marker.size()) != marker || reference.back() != '.' ||
          reference.find('.') != reference.size() - 1) {
        return std::nullopt;
      }
    }
    ++elements;
  }
  return elements;
}

}  // namespace wexlor
