#pragma once

#include <optional>

#include "host/file_system.h"

namespace wexlor {

// Sets `key` to `value` in every [section] of the profile file, or removes it
// from all of them when there is no value (see SetProfileEntry), and replaces
// the file whole with the result (see ReplaceFileContent), in place only
// where a running program holds it. A file that already says what is asked
// is left alone, and removing from a missing file creates none. True when the
// file holds what was asked.
bool SetProfileEntryInFile(FileSystem& files, const Text& file, const Text& section, const Text& key,
                           const std::optional<Text>& value);

}  // namespace wexlor
