#pragma once

#include <string>
#include <string_view>

#include "xml/text.h"

namespace wexlor {

// The UTF-16 form of `text` read in code page `codePage`: what the wide
// Win32 calls take, so that every character reaches the system whatever the
// system's ANSI code page is.
std::wstring ToWide(ByteView text, unsigned codePage);

// The UTF-16 form of a UTF-8 text: every path, name and message the program
// hands to the system.
std::wstring WideFromUtf8(ByteView utf8);

// The UTF-8 form of what the system handed back in UTF-16. An unpaired
// surrogate, which no UTF-8 text can hold, becomes U+FFFD.
Text Utf8FromWide(std::wstring_view wide);

}  // namespace wexlor
