#include "app/plain_markup.h"

#include <algorithm>
#include <cctype>

#include "xml/byte_routines.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

ByteView TrimBlanks(ByteView text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

constexpr bool IsTabOrLineBreak(char c) {
  return c == '\t' || c == '\r' || c == '\n';
}

// A name as XML allows it, as far as ASCII goes: a letter, "_" or ":", then
// also digits, "-" and ".". Bytes above ASCII pass: names in other scripts.
bool IsXmlName(ByteView name) {
  const auto isNameByte = [](char c) {
    return IsLeadByte(c) || std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '-' || c == '.';
  };
  return !name.empty() && std::all_of(name.begin(), name.end(), isNameByte) &&
         (IsLeadByte(name[0]) || std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_' || name[0] == ':');
}

std::size_t SkipSpaces(ByteView text, std::size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

// The part of a tag before ">" (and before "/" for an empty-element tag):
// a name, then name="value" attributes, separated by spaces, with spaces
// allowed around "=". Read in one pass, as the reader would cut it: it cuts a
// tag at spaces only, so a tab or line break outside a value is not plain,
// and it takes blanks away next to every "=", inside values too.
bool IsPlainTagHead(ByteView head) {
  const auto endsName = [](char c) {
    return c == ' ' || c == '"' || c == '=' || c == '/' || IsTabOrLineBreak(c);
  };
  std::size_t pos = 0;
  while (pos < head.size() && !endsName(head[pos])) ++pos;
  if (!IsXmlName(head.substr(0, pos)) || (pos < head.size() && head[pos] != ' ')) return false;
  for (pos = SkipSpaces(head, pos); pos < head.size(); pos = SkipSpaces(head, pos)) {
    const std::size_t nameStart = pos;
    while (pos < head.size() && head[pos] != ' ' && head[pos] != '=') {
      if (head[pos] == '"' || IsTabOrLineBreak(head[pos])) return false;
      ++pos;
    }
    if (!IsXmlName(head.substr(nameStart, pos - nameStart))) return false;
    pos = SkipSpaces(head, pos);
    if (pos == head.size() || head[pos] != '=') return false;
    pos = SkipSpaces(head, pos + 1);
    if (pos == head.size() || head[pos] != '"') return false;
    for (++pos; pos < head.size() && head[pos] != '"'; ++pos) {
      if (head[pos] == '=' && (IsBlank(head[pos - 1]) || (pos + 1 < head.size() && IsBlank(head[pos + 1])))) {
        return false;
      }
    }
    if (pos == head.size()) return false;
    ++pos;
    if (pos < head.size() && head[pos] != ' ') return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> CountPlainElements(ByteView content) {
  // Most files hold no CDATA section: they are read as they are, and no
  // marker can stand in them.
  XmlDocument scratch;
  Bytes shieldedCopy;
  ByteView shielded = content;
  ByteView marker;
  if (content.find("[CDATA[") != ByteView::npos) {
    shieldedCopy.assign(content);
    if (scratch.ShieldCdata(shieldedCopy) < 0) return std::nullopt;
    shielded = shieldedCopy;
    marker = scratch.cdataMarker;
    // A section without "<" is written back as plain text, where "&" starts a
    // reference.
    for (const Bytes& section : scratch.cdataTexts) {
      if (section.find('<') == Bytes::npos && section.find('&') != Bytes::npos) return std::nullopt;
    }
  }

  std::size_t elements = 0;
  std::size_t restoredSections = 0;
  std::size_t lessThan = shielded.find('<');
  if (!IsWhitespaceOnly(shielded.substr(0, lessThan))) return std::nullopt;
  for (bool first = true; lessThan != ByteView::npos; first = false) {
    const std::size_t next = shielded.find('<', lessThan + 1);
    const ByteView piece = shielded.substr(lessThan + 1, next - lessThan - 1);
    lessThan = next;

    if (IsWhitespaceOnly(piece)) return std::nullopt;  // a "<" that opens nothing
    if (piece.front() == '!') return std::nullopt;
    if (piece.front() == '?') {
      const std::size_t end = piece.find("?>");
      if (!first || piece.substr(0, 4) != "?xml" || piece.size() < 5 || !IsBlank(piece[4]) || end == ByteView::npos ||
          !IsWhitespaceOnly(piece.substr(end + 2))) {
        return std::nullopt;
      }
      continue;
    }
    const std::size_t gt = piece.find('>');
    if (gt == ByteView::npos || piece.find('>', gt + 1) != ByteView::npos) return std::nullopt;
    const ByteView after = piece.substr(gt + 1);
    if (piece.front() == '/') {
      // XML allows blanks after an end tag's name only; the engine takes them
      // away wherever they stand.
      const ByteView endTag = piece.substr(1, gt - 1);
      const std::size_t nameEnd = std::min(endTag.find_first_of(" \t\r\n"), endTag.size());
      if (!IsXmlName(endTag.substr(0, nameEnd)) || !IsWhitespaceOnly(endTag.substr(nameEnd)) ||
          !IsWhitespaceOnly(after)) {
        return std::nullopt;
      }
      continue;
    }

    const bool emptyElement = gt > 0 && piece[gt - 1] == '/';
    if (!IsPlainTagHead(piece.substr(0, emptyElement ? gt - 1 : gt))) return std::nullopt;
    if (emptyElement && !IsWhitespaceOnly(after)) return std::nullopt;
    // A CDATA section stands for the whole text it is in.
    if (!marker.empty() && after.find(marker) != ByteView::npos) {
      const ByteView reference = TrimBlanks(after);
      if (reference.substr(0, marker.size()) != marker || reference.back() != '.' ||
          reference.find('.') != reference.size() - 1) {
        return std::nullopt;
      }
      ++restoredSections;
    }
    ++elements;
  }
  // The engine puts a section back only where it is an element's text.
  // Anywhere else, in a value above all, its reference would be written in
  // its place, and a quote or ">" it holds would hide where a value or a tag
  // ends from the engine alone.
  if (restoredSections != scratch.cdataTexts.size()) return std::nullopt;
  return elements;
}

}  // namespace wexlor
