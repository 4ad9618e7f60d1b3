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

inline Text ToText(ByteView bytes) {
  return Text(bytes.substr(0, bytes.find('\0')));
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
// starts on a character boundary; npos when there is none.
inline std::size_t FindInText(ByteView text, ByteView needle, std::size_t from = 0) {
  if (needle.empty() || needle.size() > text.size()) return ByteView::npos;
  for (std::size_t pos = from; pos + needle.size() <= text.size(); pos += CharLength(text, pos)) {
    if (text.compare(pos, needle.size(), needle) == 0) return pos;
  }
  return ByteView::npos;
}

}  // namespace wexlor
