#pragma once

#include "xml/text.h"

namespace wexlor {

// A copy of `data` without any space, tab, carriage return or line feed byte.
Bytes StripWhitespace(ByteView data);

// True when StripWhitespace would leave nothing of `data`, without building
// the copy.
bool IsWhitespaceOnly(ByteView data);

// True when some space, tab, CR or LF byte stands next to "=", that is,
// when NormalizeAroundEquals would change `data`.
bool HasBlankBesideEquals(ByteView data);

// Removes the space, tab, CR and LF bytes that stand next to "=", in eight
// passes of fixed order (blanks before "=" by kind, then blanks after it).
// A pass that has finished is not run again, so a mixed run may leave a blank.
void NormalizeAroundEquals(Bytes& data);

}  // namespace wexlor
