#pragma once

#include <string>

#include "xml/text.h"

namespace wexlor {

// The UTF-16 form of `text` read in code page `codePage`, for the wide window
// and message-box calls, which show the same characters on every system.
std::wstring ToWide(const Text& text, unsigned codePage);

}  // namespace wexlor
