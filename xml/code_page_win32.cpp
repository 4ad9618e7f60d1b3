#include "xml/code_page.h"

#include "xml/byte_routines.h"

#include <string>

#include <windows.h>

namespace wexlor {

Text ConvertCodePage(const Text& text, unsigned from, unsigned to) {
  // Length -1 makes both calls count and write the terminator, so each buffer
  // comes back zero-terminated even when a conversion gives up halfway.
  const int wideLength = MultiByteToWideChar(from, 0, text.c_str(), -1, nullptr, 0);
  if (wideLength <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(from, 0, text.c_str(), -1, wide.data(), wideLength);

  const int narrowLength =
      WideCharToMultiByte(to, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (narrowLength <= 0) return {};
  std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
  WideCharToMultiByte(to, 0, wide.c_str(), -1, narrow.data(), narrowLength, nullptr, nullptr);
  return ToText(narrow);
}

void ConvertUtf8ToGbk(Bytes& text) {
  // The ASCII before the first other byte converts to itself and ends no
  // sequence early, so only the rest goes through the system.
  const std::size_t first = FindHighByte(text);
  if (first == ByteView::npos) return;
  text.replace(first, Bytes::npos, ConvertCodePage(text.substr(first), kUtf8CodePage, kGbkCodePage));
}

}  // namespace wexlor
