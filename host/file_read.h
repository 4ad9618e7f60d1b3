#pragma once

#include <optional>

#include "xml/text.h"

namespace wexlor {

// The whole file, an empty one included; nothing when it cannot be read whole.
std::optional<Bytes> ReadWholeFile(const Text& path);

}  // namespace wexlor
