/*
 * Tells whether XML bytes are UTF-8 that nothing declares: no encoding named in a leading
 * declaration, every byte valid UTF-8, and at least one sequence longer than a byte.
 */
#include "app/undeclared_utf8.h"

#include "xml/utf8.h"

namespace wexlor {
namespace {

bool DeclaresEncoding(ByteView content) {
  if (content.substr(0, 5) != "<?xml") return false;
  // Without "?>" the whole file is searched for "encoding".
  const ByteView declaration = content.substr(0, content.find("?>"));
  return declaration.find("encoding") != ByteView::npos;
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

}  // namespace

bool IsUndeclaredUtf8(ByteView content) {
  return !DeclaresEncoding(content) && IsValidUtf8WithNonAscii(content);
}

}  // namespace wexlor
