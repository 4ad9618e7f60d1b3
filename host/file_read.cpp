/*
 * Reads a whole file and tries again while another program briefly holds it; an empty path comes
 * back as not found.
 */
#include "host/file_read.h"

#include "host/transient_holds.h"

namespace wexlor {

FileContent ReadWholeFile(FileSystem& files, const Text& path, SharedWith sharing) {
  if (path.empty()) return {std::nullopt, FileError::kNotFound};
  return RetryWhileHeld(
      files, [&] { return files.ReadWhole(path, sharing); }, [](const FileContent& read) { return read.error; });
}

}  // namespace wexlor
