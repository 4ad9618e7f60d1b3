#pragma once

#include "host/file_system.h"

namespace wexlor {

// Puts a backup back under the name of the file it was taken from, where that
// name is free: by renaming it, or, where it cannot be renamed (another
// program holds it open without letting it be renamed), by copying it and
// then removing it. True once the file is back under its name. The backup is
// never removed before that: when this fails it is the only copy left.
bool RestoreBackup(FileSystem& files, const Text& backup, const Text& target);

}  // namespace wexlor
