#include <array>
#include <cstddef>

#include "xml/code_page.h"
#include "xml/load_stages.h"

namespace wexlor {
namespace {

constexpr char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(ByteView a, ByteView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

// First byte position at or after `from` where `needle` occurs, letters in
// either case, whether or not a character starts there. Most files do not
// name their encoding, so the whole text is searched; Horspool's skips let
// the search move by up to the needle's length at each step.
std::size_t FindBytesIgnoringCase(ByteView text, ByteView needle, std::size_t from) {
  // Both cases of a letter get its skip, so the text's bytes are looked up
  // as they stand.
  std::array<std::size_t, 256> skip;
  skip.fill(needle.size());
  for (std::size_t i = 0; i + 1 < needle.size(); ++i) {
    const char lower = ToLowerAscii(needle[i]);
    skip[static_cast<unsigned char>(lower)] = needle.size() - 1 - i;
    if (lower >= 'a' && lower <= 'z') {
      skip[static_cast<unsigned char>(lower - 'a' + 'A')] = needle.size() - 1 - i;
    }
  }
  const char last = ToLowerAscii(needle.back());
  for (std::size_t pos = from; pos + needle.size() <= text.size();
       pos += skip[static_cast<unsigned char>(text[pos + needle.size() - 1])]) {
    // The byte that chose the skip is compared first: it rarely matches.
    if (ToLowerAscii(text[pos + needle.size() - 1]) != last) continue;
    if (EqualIgnoringCase(text.substr(pos, needle.size()), needle)) return pos;
  }
  return ByteView::npos;
}

// Like FindInText, but letters match whatever their case.
std::size_t FindInTextIgnoringCase(ByteView text, ByteView needle) {
  if (needle.empty()) return 0;
  std::size_t boundary = 0;
  for (std::size_t match = FindBytesIgnoringCase(text, needle, 0); match != ByteView::npos;
       match = FindBytesIgnoringCase(text, needle, match + 1)) {
    while (boundary < match) boundary += CharLength(text, boundary);
    if (boundary == match) return match;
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

bool ReadsAsUtf8(ByteView data, bool forceUtf8) {
  const ByteView text = UpToFirstZero(data);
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
  return encodingName == "utf-8" || forceUtf8;
}

bool XmlDocument::ConvertEncoding(Bytes& data, bool forceUtf8) const {
  if (!ReadsAsUtf8(data, forceUtf8)) return false;
  data.resize(UpToFirstZero(data).size());
  ConvertUtf8ToGbk(data);
  return true;
}

}  // namespace wexlor
