#pragma once

#include <cstddef>

#include "xml/text.h"

namespace wexlor {

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or, as a
// negative number, the length of its maximal subpart: the longest start of a
// well-formed sequence, at least one byte (Windows replaces each maximal
// subpart by one U+FFFD). Shortest forms only, no surrogates, nothing above
// U+10FFFF. `bytes` must not be empty.
inline int Utf8SequenceLength(ByteView bytes) {
  const auto InRange = [](unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
  };
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;   // overlong
    if (lead == 0xED) secondHigh = 0x9F;  // surrogates
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;   // overlong
    if (lead == 0xF4) secondHigh = 0x8F;  // beyond U+10FFFF
  } else {
    return -1;
  }
  int matched = 1;
  for (; matched < length && static_cast<std::size_t>(matched) < bytes.size(); ++matched) {
    const auto c = static_cast<unsigned char>(bytes[matched]);
    const bool fits = matched == 1 ? InRange(c, secondLow, secondHigh) : InRange(c, 0x80, 0xBF);
    if (!fits) break;
  }
  return matched == length ? length : -matched;
}

}  // namespace wexlor
