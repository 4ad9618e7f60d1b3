#pragma once

#include <cstddef>

#include "xml/text.h"

namespace wexlor {

// Space, tab, carriage return and line feed: the blanks of markup.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Position of the first byte of 0x80 or above, npos when every byte is ASCII.
std::size_t FindHighByte(ByteView data);

// Position of the last `c` in `data`, npos when there is none. Beyond the
// last few bytes it is searched forwards, a run at a time, which is many
// times faster than stepping back byte by byte through a long text.
std::size_t FindLastByte(ByteView data, char c);

// A copy of `data` without any space, tab, carriage return or line feed byte.
Bytes StripWhitespace(ByteView data);

// True when StripWhitespace would leave nothing of `data`, without building
// the copy.
bool IsWhitespaceOnly(ByteView data);

// Removes the space, tab, CR and LF bytes that stand next to "=", in eight
// passes of fixed order (blanks before "=" by kind, then blanks after it).
// A pass that has finished is not run again, so a mixed run may leave a blank.
void NormalizeAroundEquals(Bytes& data);

// Hands `visit` each piece of `text` cut at every space outside double quotes,
// as tags and attribute text are cut, with a flag that tells the last piece.
// Pieces may be empty and point into `text`; an unclosed quote makes the rest
// one piece. Stops, and returns false, as soon as `visit` returns false.
template <typename Visit>
bool ForEachPieceOutsideQuotes(ByteView text, Visit visit) {
  std::size_t pieceStart = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '"') {
      // Nothing between quotes cuts, so the scan goes straight to the closing one.
      pos = text.find('"', pos + 1);
      if (pos == ByteView::npos) break;
    } else if (text[pos] == ' ') {
      if (!visit(text.substr(pieceStart, pos - pieceStart), false)) return false;
      pieceStart = pos + 1;
    }
  }
  return visit(text.substr(pieceStart), true);
}

}  // namespace wexlor
