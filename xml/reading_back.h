#pragma once

#include "xml/xml_document.h"

namespace wexlor {

// Whether loading `data` (LoadFromBytes with neither flag) would succeed and
// leave exactly the element records of `expected`, field by field. Found
// while reading, without building a second table: a writer that must know
// that its text reads back as written pays for one reading, not for a second
// document.
bool LoadsSameElements(ByteView data, const XmlDocument& expected);

}  // namespace wexlor
