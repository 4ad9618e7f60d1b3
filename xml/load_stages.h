#pragma once

#include "xml/xml_document.h"

namespace wexlor {

// The stages of a load as LoadFromBytes runs them on the caller's bytes,
// which they read without copying: a copy is made only where a stage changes
// something.

// Whether ConvertEncoding would convert `data`: its declaration names UTF-8,
// or `forceUtf8` is set and it does not name gb2312.
bool ReadsAsUtf8(ByteView data, bool forceUtf8);

// Shields the CDATA sections of `text` as ShieldCdata does, storing their
// contents and the marker in `doc`. When there is a section, `shielded`
// receives the rewritten text; otherwise it is left alone and `text` stands
// as it is. Returns the number of sections, or -1 when they cannot be
// shielded (then nothing is stored).
int ShieldCdataInto(XmlDocument& doc, ByteView text, Bytes& shielded);

// What RestoreCdata returns for `data`, as a view of `data` or of the stored
// section, ending at its first zero byte.
ByteView RestoredText(const XmlDocument& doc, ByteView data);

}  // namespace wexlor
