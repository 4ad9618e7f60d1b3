#include "app/file_encoding.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "xml/byte_routines.h"
#include "xml/code_page.h"
#include "xml/utf8.h"

namespace wexlor {
namespace {

constexpr ByteView kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr ByteView kXmlBlanks = " \t\r\n";

enum class DeclaredEncoding {
  kNone,         // no declaration, or one without an encoding name
  kUtf8,
  kCodePage936,  // or a superset of it: loaded as it is
  kUnconverted,  // any other name, or a declaration that cannot be read
};

// The program never sets a locale, so this lowers ASCII letters only.
Text LowerCase(ByteView bytes) {
  Text lowered(bytes);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return lowered;
}

ByteView SkipBlanks(ByteView text) {
  return text.substr(std::min(text.find_first_not_of(kXmlBlanks), text.size()));
}

DeclaredEncoding ClassifyName(ByteView name) {
  const Text lowered = LowerCase(name);
  // The names of each encoding as registered with IANA, and "utf8", which
  // some tools write and every user would read as UTF-8.
  for (ByteView utf8 : {"utf-8", "utf8"}) {
    if (lowered == utf8) return DeclaredEncoding::kUtf8;
  }
  for (ByteView gb : {"gb2312", "csgb2312", "gbk", "cp936", "ms936", "windows-936", "csgbk", "gb18030", "csgb18030"}) {
    if (lowered == gb) return DeclaredEncoding::kCodePage936;
  }
  return DeclaredEncoding::kUnconverted;
}

// Reads the pseudo-attributes between "<?xml" and "?>" as XML 1.0 writes
// them: blank, name, "=" with optional blanks around it, a value in single or
// double quotes. The names are version, encoding and standalone, matched in
// any letter case, so that a declaration that only looks odd still says what
// it means; any other name makes the declaration unreadable.
DeclaredEncoding ReadPseudoAttributes(ByteView attributes) {
  std::optional<ByteView> encoding;
  while (!SkipBlanks(attributes).empty()) {
    if (kXmlBlanks.find(attributes.front()) == ByteView::npos) return DeclaredEncoding::kUnconverted;
    attributes = SkipBlanks(attributes);
    const std::size_t nameEnd = std::min(attributes.find_first_of(" \t\r\n="), attributes.size());
    const Text name = LowerCase(attributes.substr(0, nameEnd));
    attributes = SkipBlanks(attributes.substr(nameEnd));
    if ((name != "version" && name != "encoding" && name != "standalone") || attributes.empty() ||
        attributes.front() != '=') {
      return DeclaredEncoding::kUnconverted;
    }
    attributes = SkipBlanks(attributes.substr(1));
    if (attributes.empty() || (attributes.front() != '"' && attributes.front() != '\'')) {
      return DeclaredEncoding::kUnconverted;
    }
    const std::size_t closingQuote = attributes.find(attributes.front(), 1);
    if (closingQuote == ByteView::npos) return DeclaredEncoding::kUnconverted;
    if (name == "encoding") {
      if (encoding) return DeclaredEncoding::kUnconverted;  // two names: which one holds?
      encoding = attributes.substr(1, closingQuote - 1);
    }
    attributes.remove_prefix(closingQuote + 1);
  }
  return encoding ? ClassifyName(*encoding) : DeclaredEncoding::kNone;
}

// XML allows nothing before the declaration, but the engine passes over
// leading blanks, so a declaration behind them is read too. "<?xml" must be
// followed by a blank: "<?xml-stylesheet" is a processing instruction.
DeclaredEncoding ReadDeclaredEncoding(ByteView content) {
  const ByteView start = SkipBlanks(content);
  if (LowerCase(start.substr(0, 5)) != "<?xml" || start.size() == 5 ||
      kXmlBlanks.find(start[5]) == ByteView::npos) {
    return DeclaredEncoding::kNone;
  }
  const std::size_t end = start.find("?>");
  if (end == ByteView::npos) return DeclaredEncoding::kUnconverted;
  return ReadPseudoAttributes(start.substr(5, end - 5));
}

bool IsValidUtf8WithNonAscii(ByteView content) {
  bool nonAscii = false;
  for (std::size_t pos = 0; pos < content.size();) {
    const int length = Utf8SequenceLength(content.substr(pos));
    if (length < 0) return false;
    nonAscii = nonAscii || length > 1;
    pos += static_cast<std::size_t>(length);
  }
  return nonAscii;
}

// Every byte above ASCII starts a character of code page 936 as Windows reads
// it: 0x80 alone (the euro sign), or a lead byte 0x81 to 0xFE followed by a
// byte 0x40 to 0xFE other than 0x7F. Text in another encoding rarely passes;
// a GB18030 four-byte character (a lead byte and a digit, twice) never does.
bool IsCodePage936Text(ByteView content) {
  for (std::size_t pos = 0; pos < content.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(content[pos]);
    if (byte <= 0x80) continue;
    if (byte == 0xFF || pos + 1 == content.size()) return false;
    const auto trail = static_cast<unsigned char>(content[++pos]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

}  // namespace

std::optional<LoadableContent> DecideFileEncoding(ByteView file, unsigned ansiCodePage) {
  if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) return std::nullopt;
  const bool marked = file.starts_with(kUtf8ByteOrderMark);
  const ByteView content = marked ? file.substr(kUtf8ByteOrderMark.size()) : file;
  const DeclaredEncoding declared = ReadDeclaredEncoding(content);

  if (declared == DeclaredEncoding::kUtf8 ||
      (declared == DeclaredEncoding::kNone && (marked || IsValidUtf8WithNonAscii(content)))) {
    return LoadableContent{content, true};
  }
  if (FindHighByte(content) == ByteView::npos) return LoadableContent{content, false};
  if (marked) return std::nullopt;  // the mark says UTF-8, the declaration something else
  // Loaded as they are and written back under a gb2312 declaration, which
  // Windows reads as code page 936: fine for text that is code page 936.
  const bool readAsCodePage936 = declared == DeclaredEncoding::kCodePage936 ||
                                 (declared == DeclaredEncoding::kNone && ansiCodePage == kGbkCodePage);
  if (readAsCodePage936 && IsCodePage936Text(content)) return LoadableContent{content, false};
  return std::nullopt;
}

}  // namespace wexlor
