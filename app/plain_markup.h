#pragma once

#include <cstddef>
#include <optional>

#include "xml/text.h"

namespace wexlor {

// The number of elements in `content` when all of it is plain markup: the form
// in which the XML engine reads every byte for what it means and writes it back
// the same. Nothing when some of it is read otherwise or dropped:
// - a comment, a document type or a processing instruction (only the leading
//   XML declaration is rewritten, by design);
// - a "<" that does not open a tag, or a ">" in character data;
// - a tab or line break between the parts of a tag, an attribute not written
//   as name="value", or a blank next to "=" inside a value;
// - an element or attribute name that XML does not allow, or blanks before
//   an end tag's name (a file XML readers refuse);
// - text after an empty-element tag, text beside a CDATA section, or a CDATA
//   section holding "&" but no "<" (it is written back as plain text);
// - a CDATA section anywhere but in an element's text, in a value above all
//   (XML does not allow one there; the engine would keep its reference).
std::optional<std::size_t> CountPlainElements(ByteView content);

}  // namespace wexlor
