#pragma once

#include "host/file_system.h"

namespace wexlor {

enum class InPlaceWrite {
  kNever,
  // Only where another program holds the file open against being replaced,
  // as a running client holds its profile, and lets others write to it.
  kWhenAnotherProgramHoldsTheFile,
};

// Replaces a file's whole content, never in place unless allowed: the content
// goes to a new file beside the target, is written, checked and flushed, and
// takes the target's place in one swap. True only when the file at `target`
// holds `content` in full. Whatever fails, the file at `target` holds its old
// content or the new one, each in full:
// - a read-only target, a directory, or a name that cannot be resolved is
//   refused before anything is written;
// - a new file that cannot be made or filled (a full disk, a directory that
//   allows no new files) leaves the target as it was;
// - a swap that another program's hold keeps failing for about a second
//   leaves it as it was, unless a write in place is allowed and that program
//   really holds the target;
// - a swap that fails half-way puts the original back; where even that
//   fails, the new content takes the free name and the original stays beside
//   it under its ".old" name.
// A file beside the target that cannot be removed keeps a name that says what
// it holds (see LeftoverNameBeside). Nothing is removed that this call did not
// create.
bool ReplaceFileContent(FileSystem& files, const Text& target, ByteView content, InPlaceWrite inPlace);

}  // namespace wexlor
