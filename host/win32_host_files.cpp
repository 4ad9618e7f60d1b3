/*
 * Implements the file members of Win32HostServices by forwarding each one to a helper over files_,
 * which is either the object's own Win32FileSystem or the FileSystem a test passed in. A failed
 * read gives empty bytes, and a write always replaces the whole content.
 */
#include "host/file_read.h"
#include "host/file_replacement.h"
#include "host/profile_write.h"
#include "host/win32_host_services.h"

namespace wexlor {

Bytes Win32HostServices::ReadFileBytes(const Text& path) {
  return ReadWholeFile(files_, path, SharedWith::Readers).bytes.value_or(Bytes());
}

// local.xml is written only whole, never in place.
bool Win32HostServices::WriteFileBytes(const Text& path, ByteView bytes) {
  return ReplaceFileContent(files_, path, bytes, InPlaceWrite::kNever);
}

bool Win32HostServices::WriteProfileEntry(const Text& file, const Text& section, const Text& key,
                                          const std::optional<Text>& value) {
  return SetProfileEntryInFile(files_, file, section, key, value);
}

}  // namespace wexlor
