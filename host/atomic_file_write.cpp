#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "host/win32_handle.h"
#include "host/win32_host_services.h"

namespace wexlor {
namespace {

constexpr int kNameAttempts = 4;

// WriteFile counts in a DWORD, so a larger content is written in several calls.
constexpr std::uint64_t kLargestWrite = MAXDWORD;

// Attributes the file keeps across a rewrite. ReplaceFileA carries them over
// on Windows, but Wine keeps those of the replacement, so the temporary file
// is created with them from the start.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// "<target>.<16 hex digits><suffix>": beside the target, so that the final
// rename stays on one volume, and drawn from the system's random source, so
// that nobody can place a file or a link under the name ahead of us.
std::optional<Text> UnguessableNameBeside(const Text& target, const char* suffix) {
  unsigned char random[8];
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random, static_cast<ULONG>(sizeof random),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return std::nullopt;
  }
  static constexpr char kHexDigits[] = "0123456789abcdef";
  Text name = target + '.';
  for (const unsigned char byte : random) {
    name += kHexDigits[byte >> 4];
    name += kHexDigits[byte & 0x0F];
  }
  return name + suffix;
}

// A new file beside the target that is deleted again unless it was moved into
// the target's place.
class TemporaryFile {
 public:
  TemporaryFile(const Text& target, DWORD attributes) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::optional<Text> candidate = UnguessableNameBeside(target, ".tmp");
      if (!candidate) return;
      // CREATE_NEW fails rather than open whatever already stands there.
      file_.Reset(CreateFileA(candidate->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes,
                              nullptr));
      if (file_.IsValid()) {
        path_ = std::move(*candidate);
        return;
      }
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    file_.Close();
    if (!path_.empty()) DeleteFileA(path_.c_str());
  }

  bool IsOpen() const { return file_.IsValid(); }
  const Text& Path() const { return path_; }

  bool WriteAll(ByteView bytes) {
    while (!bytes.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::uint64_t>(bytes.size(), kLargestWrite));
      DWORD written = 0;
      if (!WriteFile(file_.Get(), bytes.data(), wanted, &written, nullptr) || written == 0) {
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }

  // The content reaches the disk before the file takes the target's place, so
  // a crash right after the swap cannot leave an empty file behind.
  bool FlushAndClose() { return FlushFileBuffers(file_.Get()) && file_.Close(); }

  // Now under the target's name: no longer ours to delete.
  void MarkMovedIntoPlace() { path_.clear(); }

 private:
  Win32Handle file_;
  Text path_;
};

// Without a backup name ReplaceFileA may fail after the original is already
// gone; with one, the original is either still in place or under the backup
// name, from where it is put back.
bool ReplaceExisting(const Text& target, const Text& replacement) {
  const std::optional<Text> backup = UnguessableNameBeside(target, ".bak");
  if (!backup) return false;
  if (ReplaceFileA(target.c_str(), replacement.c_str(), backup->c_str(), 0, nullptr, nullptr)) {
    DeleteFileA(backup->c_str());
    return true;
  }
  if (GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    MoveFileExA(backup->c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  return false;
}

}  // namespace

// Never truncates the file in place: the new content is written to a
// temporary file and swapped in whole, so a write that fails part-way leaves
// the original byte for byte.
bool Win32HostServices::WriteFileBytes(const Text& path, ByteView bytes) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool targetExists = attributes != INVALID_FILE_ATTRIBUTES;
  // Anything but a plain absence leaves it unknown whether a read-only file
  // would be overwritten.
  if (!targetExists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  // ReplaceFileA refuses a read-only target on Windows; checking first keeps
  // it so on systems that would let it through.
  if (targetExists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return false;
  }
  const DWORD keptAttributes = targetExists ? attributes & kKeptAttributes : 0;

  TemporaryFile temporary(path, keptAttributes != 0 ? keptAttributes : FILE_ATTRIBUTE_NORMAL);
  if (!temporary.IsOpen() || !temporary.WriteAll(bytes) || !temporary.FlushAndClose()) {
    return false;
  }
  const bool moved = targetExists
                         ? ReplaceExisting(path, temporary.Path())
                         : MoveFileExA(temporary.Path().c_str(), path.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  if (moved) temporary.MarkMovedIntoPlace();
  return moved;
}

}  // namespace wexlor
