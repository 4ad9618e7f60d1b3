#pragma once

#include "xml/text.h"

namespace wexlor {

// True for XML bytes whose declaration names no encoding (or that have no
// declaration) and that are valid UTF-8 holding at least one non-ASCII
// character. XML reads such text as UTF-8, so it must be converted like a
// declared UTF-8 file before it is written back under a GB2312 declaration.
bool IsUndeclaredUtf8(ByteView content);

}  // namespace wexlor
