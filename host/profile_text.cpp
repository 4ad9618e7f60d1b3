/*
 * Sets or removes one key in one section of an INI file's bytes, returning the new bytes or
 * nothing when it refuses. SetProfileEntry checks the names and value and picks the encoding from
 * the byte order mark. EditText then works in bytes or UTF-16 units: SplitLines cuts the lines,
 * ReadLine reads each one, and FindKeyPlaces marks the key's lines. EditText copies the other
 * lines and rewrites or drops the marked ones.
 */
#include "host/profile_text.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wexlor {
namespace {

// Only these marks tell the encodings apart: a file without one is edited byte by byte.
constexpr ByteView kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr ByteView kUtf16LeByteOrderMark = "\xFF\xFE";
constexpr ByteView kUtf16BeByteOrderMark = "\xFE\xFF";

// The text is edited in the file's own units: bytes, or UTF-16 code units.
template <typename Unit>
using UnitView = std::basic_string_view<Unit>;
template <typename Unit>
using UnitString = std::basic_string<Unit>;

// Bytes are taken as unsigned, so one at 0x80 or above gives a code over 127 that UpperAscii
// leaves alone and no ASCII name can match.
constexpr char32_t CodeOf(char unit) {
  return static_cast<unsigned char>(unit);
}

constexpr char32_t CodeOf(char16_t unit) {
  return unit;
}

template <typename Unit>
constexpr bool IsBlank(Unit unit) {
  return unit == ' ' || unit == '\t' || unit == '\v';
}

template <typename Unit>
constexpr bool IsLineBreak(Unit unit) {
  return unit == '\r' || unit == '\n';
}

constexpr char32_t UpperAscii(char32_t code) {
  return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
}

// Equal length and equal letters with a-z folded to upper case: "name" matches "NAME", while a
// non-ASCII unit never equals the ASCII asked for.
template <typename Unit>
bool SameName(UnitView<Unit> written, ByteView asked) {
  return written.size() == asked.size() &&
         std::equal(written.begin(), written.end(), asked.begin(),
                    [](Unit w, char a) { return UpperAscii(CodeOf(w)) == UpperAscii(CodeOf(a)); });
}

// The names and the value travel as ASCII, so each byte is one unit of
// either kind of file.
template <typename Unit>
UnitString<Unit> Widen(ByteView ascii) {
  return UnitString<Unit>(ascii.begin(), ascii.end());
}

template <typename Unit>
std::size_t SkipBlanks(UnitView<Unit> text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

template <typename Unit>
std::size_t BackOverBlanks(UnitView<Unit> text, std::size_t end, std::size_t start) {
  while (end > start && IsBlank(text[end - 1])) --end;
  return end;
}

struct Line {
  std::size_t start;
  std::size_t contentEnd;  // where its line break starts
  std::size_t end;         // behind its line break
};

template <typename Unit>
UnitView<Unit> ContentOf(UnitView<Unit> text, const Line& line) {
  return text.substr(line.start, line.contentEnd - line.start);
}

// A break is "\r\n", a lone "\r" or a lone "\n", so "\n\r" ends two lines, the second empty. The
// last line may have no break (contentEnd == end), and an empty text gives no lines.
template <typename Unit>
std::vector<Line> SplitLines(UnitView<Unit> text) {
  std::vector<Line> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t contentEnd = start;
    while (contentEnd < text.size() && !IsLineBreak(text[contentEnd])) ++contentEnd;
    std::size_t end = contentEnd;
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    lines.push_back({start, contentEnd, end});
    start = end;
  }
  return lines;
}

enum class LineKind { kNothing, kSection, kEntry };

// What a line means to the profile functions. For an entry, the value is
// what lies between the blanks behind '=' and those at the end of the line;
// a line without '=' has an empty value right behind its key.
template <typename Unit>
struct LineReading {
  LineKind kind = LineKind::kNothing;
  UnitView<Unit> name;
  bool hasEquals = false;
  std::size_t valueStart = 0;
  std::size_t valueEnd = 0;
};

// For "  Name = abc  " the name is "Name", valueStart is 9 and valueEnd 12, so the blanks around
// the value survive an edit. A section line without ']' takes its name up to the line's end.
template <typename Unit>
LineReading<Unit> ReadLine(UnitView<Unit> content) {
  LineReading<Unit> reading;
  const std::size_t first = SkipBlanks(content, 0);
  if (first == content.size() || content[first] == ';') return reading;
  if (content[first] == '[') {
    const std::size_t nameStart = SkipBlanks(content, first + 1);
    const std::size_t closing = std::min(content.find(Unit(']'), first + 1), content.size());
    const std::size_t nameEnd = BackOverBlanks(content, closing, nameStart);
    reading.kind = LineKind::kSection;
    reading.name = content.substr(nameStart, nameEnd - nameStart);
    return reading;
  }
  const std::size_t equals = content.find(Unit('='), first);
  reading.kind = LineKind::kEntry;
  reading.hasEquals = equals != UnitView<Unit>::npos;
  const std::size_t keyEnd = BackOverBlanks(content, reading.hasEquals ? equals : content.size(), first);
  reading.name = content.substr(first, keyEnd - first);
  reading.valueStart = reading.hasEquals ? SkipBlanks(content, equals + 1) : keyEnd;
  reading.valueEnd = reading.hasEquals ? BackOverBlanks(content, content.size(), reading.valueStart) : keyEnd;
  return reading;
}

// Which lines hold the key, and where a missing key joins the first section.
struct KeyPlaces {
  std::vector<bool> holdsKey;
  std::optional<std::size_t> insertAfter;  // none: no section of the name
  bool firstSectionHoldsKey = false;
};

// insertAfter starts at the first matching section's header and moves to each entry line in it, so
// a new key lands behind the last entry, ahead of trailing blank lines and comments. Key lines are
// marked in every section of the name, later duplicates included.
template <typename Unit>
KeyPlaces FindKeyPlaces(UnitView<Unit> text, const std::vector<Line>& lines, ByteView section, ByteView key) {
  KeyPlaces places;
  places.holdsKey.assign(lines.size(), false);
  bool inSection = false;
  bool inFirstSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineReading<Unit> reading = ReadLine(ContentOf(text, lines[i]));
    if (reading.kind == LineKind::kSection) {
      inSection = SameName(reading.name, section);
      // Read before insertAfter is set, so only the first section of the name finds it unset.
      inFirstSection = inSection && !places.insertAfter;
      if (inFirstSection) places.insertAfter = i;
    } else if (reading.kind == LineKind::kEntry && inSection) {
      if (inFirstSection) places.insertAfter = i;
      places.holdsKey[i] = SameName(reading.name, key);
      places.firstSectionHoldsKey = places.firstSectionHoldsKey || (places.holdsKey[i] && inFirstSection);
    }
  }
  return places;
}

// With a value, each marked line keeps its key, '=' and blanks and swaps only the value; without
// one, it is dropped. For example, "[A]\r\nx=1\r\n\r\n[B]" with y=2 becomes
// "[A]\r\nx=1\r\ny=2\r\n\r\n[B]".
template <typename Unit>
UnitString<Unit> EditText(UnitView<Unit> text, ByteView section, ByteView key, const std::optional<Text>& value) {
  const std::vector<Line> lines = SplitLines(text);
  const KeyPlaces places = FindKeyPlaces(text, lines, section, key);

  const UnitString<Unit> lineBreak = Widen<Unit>("\r\n");
  const auto newEntry = [&] { return Widen<Unit>(key) + Unit('=') + Widen<Unit>(*value) + lineBreak; };
  UnitString<Unit> edited;
  edited.reserve(text.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (!places.holdsKey[i]) {
      edited += text.substr(line.start, line.end - line.start);
    } else if (value) {
      const UnitView<Unit> content = ContentOf(text, line);
      const LineReading<Unit> reading = ReadLine(content);
      edited += content.substr(0, reading.valueStart);
      // A bare key gains its '=': "Name" becomes "Name=value".
      if (!reading.hasEquals) edited += Unit('=');
      edited += Widen<Unit>(*value);
      edited += content.substr(reading.valueEnd);
      edited += text.substr(line.contentEnd, line.end - line.contentEnd);
    }
    // Added when the first section of the name lacks the key, even where a later section of the
    // name held it.
    if (value && !places.firstSectionHoldsKey && places.insertAfter == i) {
      // The file's last line has no break, so the new entry would otherwise join it.
      if (line.contentEnd == line.end) edited += lineBreak;
      edited += newEntry();
    }
  }
  // With no section of the name, one is appended on a line of its own, followed by the entry.
  if (value && !places.insertAfter) {
    if (!edited.empty() && !IsLineBreak(edited.back())) edited += lineBreak;
    edited += Unit('[') + Widen<Unit>(section) + Unit(']') + lineBreak;
    edited += newEntry();
  }
  return edited;
}

bool IsPrintableAscii(char c) {
  return c >= ' ' && c <= '~';
}

// Blanks would be trimmed off a name, and '[', ']', '=' and ';' would end it
// or turn its line into a section line or a comment.
bool IsPlainName(ByteView name) {
  // Tabs and other controls fail the printable test, so the space is the only blank that needs its
  // own check.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return IsPrintableAscii(c) && c != ' ' && c != '[' && c != ']' && c != '=' && c != ';';
  });
}

std::u16string DecodeUtf16Le(ByteView bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return units;
}

Bytes EncodeUtf16Le(std::u16string_view units) {
  Bytes bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace

std::optional<Bytes> SetProfileEntry(ByteView file, ByteView section, ByteView key,
                                     const std::optional<Text>& value) {
  if (!IsPlainName(section) || !IsPlainName(key) ||
      (value && !std::all_of(value->begin(), value->end(), IsPrintableAscii))) {
    return std::nullopt;
  }
  if (file.starts_with(kUtf16BeByteOrderMark)) return std::nullopt;
  if (file.starts_with(kUtf16LeByteOrderMark)) {
    const ByteView content = file.substr(kUtf16LeByteOrderMark.size());
    // An odd byte count cannot be whole UTF-16 units, and a NUL unit is refused just as a NUL byte
    // is below.
    if (content.size() % 2 != 0) return std::nullopt;
    const std::u16string units = DecodeUtf16Le(content);
    if (units.find(u'\0') != std::u16string::npos) return std::nullopt;
    return Bytes(kUtf16LeByteOrderMark) + EncodeUtf16Le(EditText<char16_t>(units, section, key, value));
  }
  // The UTF-8 mark is kept out of the edit and put back in front, so the first line is read
  // without it.
  const ByteView mark = file.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark : ByteView();
  const ByteView content = file.substr(mark.size());
  if (content.find('\0') != ByteView::npos) return std::nullopt;
  return Bytes(mark) + EditText<char>(content, section, key, value);
}

}  // namespace wexlor
