#pragma once

#include "xml/text.h"

namespace wexlor {

// Windows code page numbers of the two encodings the engine converts between.
inline constexpr unsigned kUtf8CodePage = 65001;
inline constexpr unsigned kGbkCodePage = 936;

// Converts `text` from code page `from` to code page `to` by way of UTF-16,
// letting the system replace what it cannot carry over: an invalid sequence
// becomes U+FFFD, and a character the target lacks becomes its default
// character ("?" for code page 936). Never fails; the result ends at its first
// zero byte.
Text ConvertCodePage(const Text& text, unsigned from, unsigned to);

// Converts UTF-8 `text`, which holds no zero byte, to code page 936 in place:
// the result is what ConvertCodePage(text, kUtf8CodePage, kGbkCodePage) gives.
// ASCII converts to itself, so a text without a byte of 0x80 or above is left
// as it is; no character takes more bytes in code page 936 than in UTF-8.
void ConvertUtf8ToGbk(Bytes& text);

}  // namespace wexlor
