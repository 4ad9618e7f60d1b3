#pragma once

#include "xml/xml_document.h"

namespace wexlor {

// Loads the client's settings file so that writing the document back keeps
// everything the file held. False, with the document empty, when the loader
// cannot read the bytes or would drop or alter any of them: a zero byte, a
// UTF-8 sequence that is invalid or has no code page 936 form, an element
// left open, or more than one top-level element. A file without a declared
// encoding that holds valid UTF-8 is read as UTF-8, as XML defines.
bool LoadFaithfully(XmlDocument& document, ByteView content);

}  // namespace wexlor
