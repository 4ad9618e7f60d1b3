#include <windows.h>

#include "host/atomic_file_write.h"
#include "host/file_read.h"
#include "host/wide_text.h"
#include "host/win32_host_services.h"

namespace wexlor {

// The system's own profile functions edit a copy of the file, which then takes
// the file's place whole: a write that fails part-way cannot leave the
// client's profile cut short.
bool Win32HostServices::WriteProfileEntry(const Text& file, const Text& section, const Text& key,
                                          const std::optional<Text>& value) {
  const std::wstring wideSection = WideFromUtf8(section);
  const std::wstring wideKey = WideFromUtf8(key);
  const std::optional<std::wstring> wideValue = value ? std::optional(WideFromUtf8(*value)) : std::nullopt;
  const auto write = [&](const Text& path) {
    return WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideValue ? wideValue->c_str() : nullptr,
                                      WideFromUtf8(path).c_str()) != FALSE;
  };
  // A missing file has nothing to lose, and removing an entry must not create it.
  if (GetFileAttributesW(WideFromUtf8(file).c_str()) == INVALID_FILE_ATTRIBUTES &&
      GetLastError() == ERROR_FILE_NOT_FOUND) {
    return write(file);
  }
  // A running client may hold its profile open for writing.
  const std::optional<Bytes> original = ReadWholeFile(file, SharedWith::Everyone);
  if (!original) return false;
  AtomicReplacement replacement(file);
  if (replacement.WriteAndClose(*original) && write(replacement.TemporaryPath()) && replacement.Commit()) {
    return true;
  }
  // A client that holds the file open, or a directory with no room for a file
  // beside it, stops only the copy: the system's own write in place still
  // works wherever it would have without one.
  return replacement.FailedOnlyForItsOwnNeeds() && write(file);
}

}  // namespace wexlor
