#pragma once

#include <optional>

#include "xml/text.h"

namespace wexlor {

// Whom the file is shared with while it is read.
enum class SharedWith {
  // Other readers only: a program that may be writing to the file makes the read fail.
  Readers,
  // Readers, writers and whoever renames or deletes it: a running client may
  // keep its files open for writing.
  Everyone,
};

// The whole file, an empty one included; nothing when it cannot be read whole.
std::optional<Bytes> ReadWholeFile(const Text& path, SharedWith sharing);

}  // namespace wexlor
