#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <utility>

#include "host/atomic_file_write.h"

#include "host/backup_restore.h"
#include "host/wide_text.h"
#include "host/win32_handle.h"
#include "host/win32_host_services.h"

// RtlGenRandom, exported by advapi32 under this name. Declared here with its
// calling convention, which not every SDK's declaration spells out.
extern "C" BOOLEAN NTAPI SystemFunction036(PVOID buffer, ULONG length);

namespace wexlor {
namespace {

constexpr int kNameAttempts = 4;

// Digits and letters of one case, as file systems may ignore case: 32 of
// them, so that each random byte gives one character without bias.
constexpr char kNameCharacters[] = "0123456789abcdefghijklmnopqrstuv";
constexpr std::size_t kNameCharacterCount = sizeof kNameCharacters - 1;

// Shorter names would be too easy to guess.
constexpr std::size_t kShortestName = 8;

// WriteFile counts in a DWORD, so a larger content is written in several calls.
constexpr std::uint64_t kLargestWrite = MAXDWORD;

// Attributes the file keeps across a rewrite. ReplaceFileW carries them over
// on Windows, but Wine keeps those of the replacement, so the temporary file
// is created with them from the start.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A name for a file beside the target: in the same directory, so that the
// final rename stays on one volume; no longer than the target's own name
// unless that is too short to be unguessable, so that it fits the path limit
// wherever the target does; and drawn from the system's random source, so
// that nobody can place a file or a link under it ahead of us.
std::optional<std::wstring> UnguessableNameBeside(const std::wstring& target) {
  const DWORD size = GetFullPathNameW(target.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring fullPath(size, L'\0');
  wchar_t* name = nullptr;
  const DWORD length = GetFullPathNameW(target.c_str(), size, fullPath.data(), &name);
  if (length == 0 || length >= size || name == nullptr) return std::nullopt;

  // The system measures paths against its limit in UTF-16 units.
  Bytes random(std::max(std::wcslen(name), kShortestName), '\0');
  if (!SystemFunction036(random.data(), static_cast<ULONG>(random.size()))) return std::nullopt;
  std::wstring result(fullPath.data(), name);
  for (const char byte : random) {
    result += static_cast<wchar_t>(kNameCharacters[static_cast<unsigned char>(byte) % kNameCharacterCount]);
  }
  // Windows refuses longer paths to a program that does not declare itself
  // aware of long paths; Wine's wide calls would take them, so the limit is
  // kept here, the same everywhere.
  if (result.size() >= MAX_PATH) return std::nullopt;
  return result;
}

}  // namespace

// A new file beside the target that is deleted again unless it was moved into
// the target's place.
class TemporaryFile {
 public:
  TemporaryFile(const std::wstring& target, DWORD attributes) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::optional<std::wstring> candidate = UnguessableNameBeside(target);
      if (!candidate) return;
      // CREATE_NEW fails rather than open whatever already stands there.
      file_.Reset(CreateFileW(candidate->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes,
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
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }

  bool IsOpen() const { return file_.IsValid(); }
  const std::wstring& Path() const { return path_; }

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
  std::wstring path_;
};

AtomicReplacement::AtomicReplacement(const Text& target) : target_(WideFromUtf8(target)) {
  if (target_.empty()) return;
  const DWORD attributes = GetFileAttributesW(target_.c_str());
  targetExists_ = attributes != INVALID_FILE_ATTRIBUTES;
  // Anything but a plain absence leaves it unknown whether a read-only file
  // would be overwritten.
  if (!targetExists_ && GetLastError() != ERROR_FILE_NOT_FOUND) return;
  // ReplaceFileW refuses a read-only target on Windows; checking first keeps
  // it so on systems that would let it through.
  if (targetExists_ && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return;
  }
  // Without a backup name ReplaceFileW may fail after the original is already
  // gone; with one, the original is either still in place or under the backup
  // name, from where it is put back.
  if (targetExists_) {
    backup_ = UnguessableNameBeside(target_);
    if (!backup_) {
      failedForItsOwnNeeds_ = true;
      return;
    }
  }
  const DWORD keptAttributes = targetExists_ ? attributes & kKeptAttributes : 0;
  temporary_ = std::make_unique<TemporaryFile>(target_, keptAttributes != 0 ? keptAttributes
                                                                           : FILE_ATTRIBUTE_NORMAL);
  failedForItsOwnNeeds_ = !temporary_->IsOpen();
}

AtomicReplacement::~AtomicReplacement() = default;

bool AtomicReplacement::IsReady() const { return temporary_ && temporary_->IsOpen(); }

Text AtomicReplacement::TemporaryPath() const { return Utf8FromWide(temporary_->Path()); }

bool AtomicReplacement::WriteAndClose(ByteView bytes) {
  return IsReady() && temporary_->WriteAll(bytes) && temporary_->FlushAndClose();
}

bool AtomicReplacement::ReplaceExisting() {
  if (ReplaceFileW(target_.c_str(), temporary_->Path().c_str(), backup_->c_str(), 0, nullptr,
                   nullptr)) {
    DeleteFileW(backup_->c_str());
    return true;
  }
  switch (GetLastError()) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      // The original stands under the backup name only. Where it cannot be
      // put back, it stays there: the one copy left.
      RestoreBackup(*backup_, target_);
      return false;
    // Another program holds the target open and forbids renaming it; both
    // files keep their names.
    case ERROR_SHARING_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      failedForItsOwnNeeds_ = true;
      return false;
    default:
      return false;
  }
}

bool AtomicReplacement::Commit() {
  if (!temporary_ || temporary_->Path().empty()) return false;
  const bool moved = targetExists_
                         ? ReplaceExisting()
                         : MoveFileExW(temporary_->Path().c_str(), target_.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  if (moved) temporary_->MarkMovedIntoPlace();
  return moved;
}

bool AtomicReplacement::FailedOnlyForItsOwnNeeds() const { return failedForItsOwnNeeds_; }

bool Win32HostServices::WriteFileBytes(const Text& path, ByteView bytes) {
  AtomicReplacement replacement(path);
  return replacement.WriteAndClose(bytes) && replacement.Commit();
}

}  // namespace wexlor
