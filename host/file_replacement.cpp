#include "host/file_replacement.h"

#include <utility>

#include "host/backup_restore.h"
#include "host/leftover_names.h"
#include "host/transient_holds.h"

namespace wexlor {
namespace {

constexpr int kCreateAttempts = 4;

// The new content in a file beside the target. It is removed again unless it
// took the target's place, or is the only copy of the new content left.
class NewContentFile {
 public:
  NewContentFile(FileSystem& files, const FullPath& target, std::uint32_t keptAttributes) : files_(files) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
      std::optional<Text> name = LeftoverNameBeside(files, target, Leftover::kNewContent);
      if (!name) return;
      const OpenedFile opened = files.CreateNew(*name, keptAttributes);
      if (opened.handle) {
        path_ = std::move(*name);
        handle_ = opened.handle;
        return;
      }
      // Someone took the name in between: draw another.
      if (opened.error != FileError::kExists) return;
    }
  }
  NewContentFile(const NewContentFile&) = delete;
  NewContentFile& operator=(const NewContentFile&) = delete;
  ~NewContentFile() {
    if (handle_) files_.Close(*handle_);
    Remove();
  }

  bool IsOpen() const { return handle_.has_value(); }
  const Text& Path() const { return path_; }

  // Every byte, then the disk, then closed: the content is on the disk before
  // the file takes the target's place, so a crash right after the swap cannot
  // leave a short or empty file behind. A write that reports no error but
  // takes no byte counts as failed, or a full disk could loop for ever.
  bool WriteFlushAndClose(ByteView content) {
    while (!content.empty()) {
      const WriteResult result = files_.Write(*handle_, content);
      if (result.error != FileError::kNone || result.written == 0 || result.written > content.size()) return false;
      content.remove_prefix(result.written);
    }
    const bool flushed = files_.Flush(*handle_) == FileError::kNone;
    const bool closed = files_.Close(*std::exchange(handle_, std::nullopt)) == FileError::kNone;
    return flushed && closed;
  }

  // Now under the target's name: no longer ours to remove.
  void MovedIntoPlace() { path_.clear(); }
  // The only copy of the new content: it stays, under a name that says so.
  void Keep() { path_.clear(); }
  // Gone at once, to give its room back before the target is written in place.
  void Remove() {
    if (path_.empty()) return;
    RetryWhileHeld(files_, [&] { return files_.Delete(path_); });
    path_.clear();
  }

 private:
  FileSystem& files_;
  Text path_;
  std::optional<FileHandle> handle_;
};

// The system's replacement reports a target that another program holds
// against being moved away as one it could not remove, where Wine reports a
// sharing violation: nothing changed, and the hold passes like any other.
FileError SwapErrorAsHold(FileError error) {
  return error == FileError::kReplacedNotRemoved ? FileError::kSharingViolation : error;
}

bool SwapIntoPlace(FileSystem& files, const Text& target, const FullPath& resolved, NewContentFile& replacement,
                   ByteView content, InPlaceWrite inPlace) {
  // Without a backup name the system's replacement may fail after the
  // original is already gone; with one, the original is either still in
  // place or under the backup name, from where it is put back.
  const std::optional<Text> backup = LeftoverNameBeside(files, resolved, Leftover::kOldContent);
  if (!backup) return false;
  const FileError swapped =
      RetryWhileHeld(files, [&] { return files.Replace(target, replacement.Path(), *backup); }, SwapErrorAsHold);
  switch (swapped) {
    case FileError::kNone:
      replacement.MovedIntoPlace();
      RetryWhileHeld(files, [&] { return files.Delete(*backup); });
      return true;
    case FileError::kReplacementNotMovedAfterBackup:
      if (RestoreBackup(files, *backup, target)) return false;
      // The original stays under its ".old" name; rather than lose the new
      // content with the temporary file, it takes the free name.
      if (files.Move(replacement.Path(), target) == FileError::kNone) {
        replacement.MovedIntoPlace();
        return true;
      }
      replacement.Keep();
      return false;
    case FileError::kSharingViolation:
    case FileError::kAccessDenied:
    case FileError::kReplacedNotRemoved:
      // The hold may be a scanner's on our own new file; only a program that
      // really holds the target makes a write in place the way through.
      if (inPlace != InPlaceWrite::kWhenAnotherProgramHoldsTheFile || !files.IsHeldAgainstReplacing(target)) {
        return false;
      }
      replacement.Remove();
      return RetryWhileHeld(files, [&] { return files.WriteInPlace(target, content); }) == FileError::kNone;
    default:
      return false;
  }
}

}  // namespace

bool ReplaceFileContent(FileSystem& files, const Text& target, ByteView content, InPlaceWrite inPlace) {
  if (target.empty()) return false;
  const FileStatus status = RetryWhileHeld(
      files, [&] { return files.Status(target); }, [](const FileStatus& result) { return result.error; });
  const bool exists = status.error == FileError::kNone;
  if (!exists && status.error != FileError::kNotFound) return false;
  // The system's replacement refuses a read-only target on Windows; checking
  // first keeps it so on systems that would let it through.
  if (exists && (status.readOnly || status.directory)) return false;
  const std::optional<FullPath> resolved = files.Resolve(target);
  if (!resolved) return false;

  NewContentFile replacement(files, *resolved, exists ? status.keptAttributes : 0);
  if (!replacement.IsOpen() || !replacement.WriteFlushAndClose(content)) return false;
  if (exists) return SwapIntoPlace(files, target, *resolved, replacement, content, inPlace);
  if (RetryWhileHeld(files, [&] { return files.Move(replacement.Path(), target); }) != FileError::kNone) return false;
  replacement.MovedIntoPlace();
  return true;
}

}  // namespace wexlor
