#include "app/faithful_rewrite.h"

#include <algorithm>
#include <optional>

#include "app/plain_markup.h"
#include "xml/byte_routines.h"
#include "xml/code_page.h"
#include "xml/reading_back.h"

namespace wexlor {
namespace {

// The conversion replaces what it cannot carry over; converting back shows
// whether anything was replaced. ASCII converts to itself and back, so most
// files need neither conversion.
bool ConvertsLosslessly(const XmlDocument& document, ByteView content, bool forceUtf8) {
  if (FindHighByte(content) == ByteView::npos) return true;
  Bytes converted(content);
  if (!document.ConvertEncoding(converted, forceUtf8)) return true;
  return ConvertCodePage(converted, kGbkCodePage, kUtf8CodePage) == content;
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
  return elements && content.find('\0') == ByteView::npos && ConvertsLosslessly(loaded, content, forceUtf8) &&
         KeepsEveryElement(loaded, *elements) && ReadsBackUnchanged(loaded);
}

}  // namespace wexlor
