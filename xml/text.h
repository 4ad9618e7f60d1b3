#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wexlor {

// A counted byte string that may hold zero bytes: file contents travel as Bytes.
using Bytes = std::string;

// A byte string in code page 936 that holds no zero byte; ToText makes one from Bytes.
using Text = std::string;

// Read-only bytes lent by the caller.
using ByteView = std::string_view;

// The bytes before the first zero byte: what a Text made of them would hold.
inline ByteView UpToFirstZero(ByteView bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

inline Text ToText(ByteView bytes) {
  return Text(UpToFirstZero(bytes));
}

// In code page 936 a byte of 0x80 or above starts a two-byte character.
constexpr bool IsLeadByte(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// Byte length of the character that starts at `pos`: a lead byte takes its
// follower with it, unless the text ends first.
inline std::size_t CharLength(ByteView text, std::size_t pos) {
  return IsLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// First position at or after `from` (a character boundary) where `needle`
// starts on a character boundary; npos when there is none. The bytes are
// searched first, and characters are stepped through only up to a match, so
// a text without one is never walked character by character.
inline std::size_t FindInText(ByteView text, ByteView needle, std::size_t from = 0) {
  if (needle.empty() || needle.size() > text.size()) return ByteView::npos;
  std::size_t boundary = from;
  for (std::size_t match = text.find(needle, from); match != ByteView::npos;
       match = text.find(needle, match + 1)) {
    while (boundary < match) boundary += CharLength(text, boundary);
    if (boundary == match) return match;
  }
  return ByteView::npos;
}

}  // namespace wexlor
