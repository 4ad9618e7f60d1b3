#pragma once

#include "xml/xml_document.h"

namespace wexlor {

// Whether writing `loaded` back keeps everything the file held, `loaded` being
// the document read from `content` with `forceUtf8`. Not when the reader has
// dropped or altered some of it: a zero byte, a UTF-8 sequence that is invalid
// or has no code page 936 form, the euro sign of code page 936 (which the
// engine takes for the first byte of two), markup that is not plain (see
// CountPlainElements), an element left open or more than one top-level
// element, a CDATA section that a character's second byte ends; nor when the
// written form would read back otherwise.
bool CanRewriteFaithfully(const XmlDocument& loaded, ByteView content, bool forceUtf8);

}  // namespace wexlor
