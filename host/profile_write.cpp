/*
 * Reads the profile file whole, edits its text with SetProfileEntry and writes the result back; a
 * missing file reads as empty, and other read failures return false without a write.
 */
#include "host/profile_write.h"

#include "host/file_read.h"
#include "host/file_replacement.h"
#include "host/profile_text.h"

namespace wexlor {

bool SetProfileEntryInFile(FileSystem& files, const Text& file, const Text& section, const Text& key,
                           const std::optional<Text>& value) {
  // A running client may hold its profile open for writing.
  const FileContent current = ReadWholeFile(files, file, SharedWith::Everyone);
  if (!current.bytes && current.error != FileError::kNotFound) return false;
  const Bytes original = current.bytes.value_or(Bytes());
  const std::optional<Bytes> edited = SetProfileEntry(original, section, key, value);
  if (!edited) return false;
  // A missing file that stays empty, as when removing a key, is not created.
  if (*edited == original && (current.bytes || edited->empty())) return true;
  return ReplaceFileContent(files, file, *edited, InPlaceWrite::kWhenAnotherProgramHoldsTheFile);
}

}  // namespace wexlor
