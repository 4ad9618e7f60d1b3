#include "app/faithful_rewrite.h"

#include <algorithm>
#include <optional>

#include "app/plain_markup.h"
#include "xml/byte_routines.h"
#include "xml/code_page.h"
#include "xml/reading_back.h"

namespace wexlor {
namespace {

// The engine looks for the end of a CDATA section byte by byte, so a "]"
// that is the second byte of a character ends it early, where a reader of
// characters reads on.
bool HasCdataEndInsideACharacter(ByteView parsed) {
  std::size_t boundary = 0;
  for (std::size_t end = parsed.find("]]>"); end != ByteView::npos; end = parsed.find("]]>", end + 1)) {
    while (boundary < end) boundary += CharLength(parsed, boundary);
    if (boundary != end) return true;
  }
  return false;
}

// Whether the text the engine parsed, `content` as it is or converted, means
// to the engine what it means to other readers: nothing replaced by the
// conversion (converting back shows it), no 0x80 (the euro sign to Windows,
// the first byte of two to the engine) and no CDATA end inside a character.
// ASCII is all of that as it stands, so most files need no conversion.
bool ParsesAlike(const XmlDocument& document, ByteView content, bool forceUtf8) {
  if (FindHighByte(content) == ByteView::npos) return true;
  Bytes parsed(content);
  if (document.ConvertEncoding(parsed, forceUtf8) && ConvertCodePage(parsed, kGbkCodePage, kUtf8CodePage) != content) {
    return false;
  }
  return parsed.find('\x80') == Bytes::npos && !HasCdataEndInsideACharacter(parsed);
}

bool KeepsEveryElement(const XmlDocument& document, std::size_t elementsInFile) {
  const auto topLevel = std::count_if(document.nodes.begin(), document.nodes.end(),
                                      [](const XmlNode& node) { return node.parent == 0; });
  return topLevel <= 1 && document.nodes.size() == elementsInFile;
}

// What the document would write reads back as the same document: a text
// written without a CDATA section must not hold a ">" the reader would take
// for the end of a tag, and so on.
bool ReadsBackUnchanged(const XmlDocument& document) {
  return LoadsSameElements(document.GetXmlText(), document);
}

}  // namespace

bool CanRewriteFaithfully(const XmlDocument& loaded, ByteView content, bool forceUtf8) {
  const std::optional<std::size_t> elements = CountPlainElements(content);
  return elements && content.find('\0') == ByteView::npos && ParsesAlike(loaded, content, forceUtf8) &&
         KeepsEveryElement(loaded, *elements) && ReadsBackUnchanged(loaded);
}

}  // namespace wexlor
