/*
 * Converts between UTF-8 or code-page text and UTF-16 by calling each Win32 conversion twice: the
 * first call measures the result, the second fills a buffer of that length.
 */
#include "host/wide_text.h"

#include <windows.h>

namespace wexlor {

std::wstring ToWide(ByteView text, unsigned codePage) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  // A conversion the system rejects gives an empty string, the same as for empty input.
  if (wideLength <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), wideLength);
  return wide;
}

std::wstring WideFromUtf8(ByteView utf8) { return ToWide(utf8, CP_UTF8); }

Text Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) return {};
  Text utf8(static_cast<std::size_t>(utf8Length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
  return utf8;
}

}  // namespace wexlor
