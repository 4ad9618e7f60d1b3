#include <cstddef>

#include "xml/code_page.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

constexpr char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Like FindInText, but letters match whatever their case.
std::size_t FindInTextIgnoringCase(ByteView text, ByteView needle) {
  if (needle.size() > text.size()) return ByteView::npos;
  for (std::size_t pos = 0; pos + needle.size() <= text.size(); pos += CharLength(text, pos)) {
    std::size_t matched = 0;
    while (matched < needle.size() &&
           ToLowerAscii(text[pos + matched]) == ToLowerAscii(needle[matched])) {
      ++matched;
    }
    if (matched == needle.size()) return pos;
  }
  return ByteView::npos;
}

// The value as the declaration spells it, made comparable: "=" and double
// quotes dropped wherever they stand, ASCII and full-width spaces trimmed from
// both ends, ASCII letters lowered. Tabs and line breaks are kept, so a value
// followed by a line break matches no name.
Text NormalizeEncodingName(ByteView value) {
  Text name;
  name.reserve(value.size());
  std::size_t lastKept = 0;  // length of `name` up to its last non-space character
  for (std::size_t pos = 0; pos < value.size(); pos += CharLength(value, pos)) {
    const ByteView character = value.substr(pos, CharLength(value, pos));
    if (character == "=" || character == "\"") continue;
    const bool isSpace = character == " " || character == "\xA1\xA1";
    if (isSpace && name.empty()) continue;
    if (character.size() == 1) {
      name.push_back(ToLowerAscii(character[0]));
    } else {
      name.append(character);
    }
    if (!isSpace) lastKept = name.size();
  }
  name.resize(lastKept);
  return name;
}

}  // namespace

bool XmlDocument::ConvertEncoding(Bytes& data, bool forceUtf8) const {
  const ByteView text = ByteView(data).substr(0, data.find('\0'));
  constexpr ByteView kWord = "encoding";
  const std::size_t wordPos = FindInTextIgnoringCase(text, kWord);
  // Without the word the value is looked for from the seventh byte on.
  const std::size_t valueStart = wordPos == ByteView::npos ? 6 : wordPos + kWord.size();
  Text encodingName;
  if (valueStart < text.size()) {
    const std::size_t valueEnd = FindInText(text, "?>", valueStart);
    if (valueEnd != ByteView::npos) {
      encodingName = NormalizeEncodingName(text.substr(valueStart, valueEnd - valueStart));
    }
  }
  if (encodingName == "gb2312") return false;
  if (encodingName != "utf-8" && !forceUtf8) return false;
  data = ConvertCodePage(Text(text), kUtf8CodePage, kGbkCodePage);
  return true;
}

}  // namespace wexlor
