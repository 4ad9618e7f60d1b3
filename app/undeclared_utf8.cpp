#include "app/undeclared_utf8.h"

#include <cstdint>

namespace wexlor {
namespace {

bool DeclaresEncoding(ByteView content) {
  if (content.substr(0, 5) != "<?xml") return false;
  const ByteView declaration = content.substr(0, content.find("?>"));
  return declaration.find("encoding") != ByteView::npos;
}

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8WithNonAscii(ByteView content) {
  bool nonAscii = false;
  std::size_t i = 0;
  while (i < content.size()) {
    const auto lead = static_cast<std::uint8_t>(content[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    std::size_t length;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > content.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(content[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return nonAscii;
}

}  // namespace

bool IsUndeclaredUtf8(ByteView content) {
  return !DeclaresEncoding(content) && IsValidUtf8WithNonAscii(content);
}

}  // namespace wexlor
