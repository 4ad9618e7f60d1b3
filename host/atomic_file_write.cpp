#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "host/atomic_file_write.h"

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

}  // namespace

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

namespace {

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

AtomicReplacement::AtomicReplacement(const Text& target) : target_(target) {
  if (target.empty()) return;
  const DWORD attributes = GetFileAttributesA(target.c_str());
  targetExists_ = attributes != INVALID_FILE_ATTRIBUTES;
  // Anything but a plain absence leaves it unknown whether a read-only file
  // would be overwritten.
  if (!targetExists_ && GetLastError() != ERROR_FILE_NOT_FOUND) return;
  // ReplaceFileA refuses a read-only target on Windows; checking first keeps
  // it so on systems that would let it through.
  if (targetExists_ && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return;
  }
  const DWORD keptAttributes = targetExists_ ? attributes & kKeptAttributes : 0;
  temporary_ = std::make_unique<TemporaryFile>(target, keptAttributes != 0 ? keptAttributes
                                                                           : FILE_ATTRIBUTE_NORMAL);
}

AtomicReplacement::~AtomicReplacement() = default;

bool AtomicReplacement::IsReady() const { return temporary_ && temporary_->IsOpen(); }

const Text& AtomicReplacement::TemporaryPath() const { return temporary_->Path(); }

bool AtomicReplacement::WriteAndClose(ByteView bytes) {
  return IsReady() && temporary_->WriteAll(bytes) && temporary_->FlushAndClose();
}

bool AtomicReplacement::Commit() {
  if (!temporary_ || temporary_->Path().empty()) return false;
  const bool moved = targetExists_
                         ? ReplaceExisting(target_, temporary_->Path())
                         : MoveFileExA(temporary_->Path().c_str(), target_.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  if (moved) temporary_->MarkMovedIntoPlace();
  return moved;
}

bool Win32HostServices::WriteFileBytes(const Text& path, ByteView bytes) {
  AtomicReplacement replacement(path);
  return replacement.WriteAndClose(bytes) && replacement.Commit();
}

}  // namespace wexlor
