#pragma once

#include <cstdint>
#include <optional>

#include "xml/text.h"

namespace wexlor {

// Reads the number of a path step the way atoi reads a decimal integer:
// leading blanks, one sign, digits up to the first other character, 0 when
// there are none. The full-width forms of code page 936 (0xA3 followed by an
// ASCII byte + 0x80, and the full-width blank 0xA1 0xA1) count as their ASCII
// forms. A number outside the 32-bit range gives nullopt instead of atoi's
// undefined result.
std::optional<std::int32_t> ReadStepNumber(ByteView text);

}  // namespace wexlor
