#include "xml/step_number.h"

#include <cstddef>
#include <limits>

namespace wexlor {
namespace {

constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kFullWidthBlankByte = 0xA1;

// Walks the text one code page 936 character at a time, handing out full-width
// forms as their ASCII bytes.
class AsciiFolder {
 public:
  explicit AsciiFolder(ByteView text) : text_(text) {}

  // The current character as ASCII, or 0 for the end or any other
  // two-byte character (0 is never a blank, sign or digit).
  char Peek() const {
    if (pos_ >= text_.size()) return 0;
    if (CharLength(text_, pos_) == 1) return text_[pos_];
    auto lead = static_cast<unsigned char>(text_[pos_]);
    auto trail = static_cast<unsigned char>(text_[pos_ + 1]);
    if (lead == kFullWidthLead && trail > 0xA0 && trail < 0xFF) return static_cast<char>(trail - 0x80);
    if (lead == kFullWidthBlankByte && trail == kFullWidthBlankByte) return ' ';
    return 0;
  }

  void Next() { pos_ += CharLength(text_, pos_); }

 private:
  ByteView text_;
  std::size_t pos_ = 0;
};

constexpr bool IsAtoiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<std::int32_t> ReadStepNumber(ByteView text) {
  AsciiFolder folder(text);
  while (IsAtoiBlank(folder.Peek())) folder.Next();
  bool negative = false;
  if (folder.Peek() == '+' || folder.Peek() == '-') {
    negative = folder.Peek() == '-';
    folder.Next();
  }
  // The magnitude of the most negative value is one more than the largest
  // positive one; past that the number is out of range whatever follows.
  const std::int64_t limit =
      static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
  std::int64_t magnitude = 0;
  for (char c = folder.Peek(); c >= '0' && c <= '9'; folder.Next(), c = folder.Peek()) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace wexlor
