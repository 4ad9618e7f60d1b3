#pragma once

#include <optional>

#include "host/file_system.h"

namespace wexlor {

// What a file beside the target holds while the target is replaced.
enum class Leftover {
  kNewContent,   // the replacement, before it takes the target's place
  kOldContent,   // the original, while the system swaps the files
};

// A free name for a file beside the target, in the same directory so that the
// final rename stays on one volume: "~", random letters and digits, then
// ".new" or ".old" for what it holds, so that a file that could not be removed
// tells the user what it is. It is no longer than the target's own name (at
// least as long as the shortest name that still leaves some randomness), so
// it fits the path limit wherever the target does, and its letters come from
// the system's random source, so that nobody can place a file or a link under
// it ahead of us. Nothing when no such name fits the limit or none is free.
std::optional<Text> LeftoverNameBeside(FileSystem& files, const FullPath& target, Leftover kind);

}  // namespace wexlor
