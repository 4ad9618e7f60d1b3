#include "app/faithful_load.h"

#include <algorithm>

#include "app/undeclared_utf8.h"
#include "xml/byte_routines.h"
#include "xml/code_page.h"

namespace wexlor {
namespace {

// The conversion replaces what it cannot carry over; converting back shows
// whether anything was replaced.
bool ConvertsLosslessly(const XmlDocument& document, ByteView content, bool forceUtf8) {
  Bytes converted(content);
  if (!document.ConvertEncoding(converted, forceUtf8)) return true;
  return ConvertCodePage(converted, kGbkCodePage, kUtf8CodePage) == content;
}

// Start and empty-element tags of the text, told apart from end tags,
// declarations, comments and blank pieces the way the loader does.
std::size_t CountElementTags(ByteView content) {
  XmlDocument scratch;
  Bytes shielded(content);
  if (scratch.ShieldCdata(shielded) < 0) return 0;
  std::size_t count = 0;
  for (std::size_t lessThan = shielded.find('<'); lessThan != Bytes::npos;) {
    const std::size_t next = shielded.find('<', lessThan + 1);
    const ByteView piece = ByteView(shielded).substr(lessThan + 1, next - lessThan - 1);
    if (!IsWhitespaceOnly(piece) && piece.front() != '?' && piece.front() != '!' && piece.front() != '/') ++count;
    lessThan = next;
  }
  return count;
}

bool KeepsEveryElement(const XmlDocument& document, ByteView content) {
  const auto topLevel = std::count_if(document.nodes.begin(), document.nodes.end(),
                                      [](const XmlNode& node) { return node.parent == 0; });
  return topLevel <= 1 && document.nodes.size() == CountElementTags(content);
}

}  // namespace

bool LoadFaithfully(XmlDocument& document, ByteView content) {
  const bool forceUtf8 = IsUndeclaredUtf8(content);
  if (content.find('\0') == ByteView::npos && ConvertsLosslessly(document, content, forceUtf8) &&
      document.LoadFromBytes(content, forceUtf8) && KeepsEveryElement(document, content)) {
    return true;
  }
  document.Clear();
  return false;
}

}  // namespace wexlor
