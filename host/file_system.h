#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "xml/text.h"

namespace wexlor {

// What went wrong with a file operation, as far as the replacement of a file
// tells the cases apart.
enum class FileError {
  kNone,
  kNotFound,          // no such file, or no such directory on the way to it
  kExists,            // a name that had to be free is taken
  kSharingViolation,  // another program holds the file open without sharing what is asked
  kAccessDenied,
  kDiskFull,
  // The system's replacement could not rename the new file: both files keep
  // their names and nothing changed.
  kReplacementNotMoved,
  // The system's replacement moved the original to the backup name and then
  // could not move the new file into its place: the name is free.
  kReplacementNotMovedAfterBackup,
  // The system's replacement could not move the original away: nothing changed.
  kReplacedNotRemoved,
  kOther,
};

// Whom a file is shared with while it is read.
enum class SharedWith {
  // Other readers only: a program that may be writing to the file makes the read fail.
  Readers,
  // Readers, writers and whoever renames or deletes it: a running client may
  // keep its files open for writing.
  Everyone,
};

struct FileStatus {
  FileError error = FileError::kNone;
  bool readOnly = false;
  bool directory = false;
  // The attributes a new file takes over to stand in for this one, as the
  // system's own replacement would carry them over; opaque to the caller.
  std::uint32_t keptAttributes = 0;
};

struct FullPath {
  Text directory;  // with its trailing separator
  Text name;
};

using FileHandle = std::uintptr_t;

struct OpenedFile {
  std::optional<FileHandle> handle;
  FileError error = FileError::kNone;
};

struct FileContent {
  std::optional<Bytes> bytes;
  FileError error = FileError::kNone;
};

struct WriteResult {
  std::size_t written = 0;
  FileError error = FileError::kNone;
};

// Windows refuses longer paths, in UTF-16 units with the terminating zero, to
// a program that does not declare itself aware of long paths.
inline constexpr std::size_t kPathLimit = 260;

// The file operations that replacing a file whole is made of, one call each,
// so that tests can make any of them fail, or come up short, at any step.
// Paths are UTF-8.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual FileStatus Status(const Text& path) = 0;
  virtual std::optional<FullPath> Resolve(const Text& path) = 0;
  // The whole file, an empty one included.
  virtual FileContent ReadWhole(const Text& path, SharedWith sharing) = 0;
  // From the system's source of random numbers; false when it fails.
  virtual bool FillRandom(Bytes& bytes) = 0;

  // A new file for writing, shared with nobody; fails when the name is taken,
  // whatever stands there.
  virtual OpenedFile CreateNew(const Text& path, std::uint32_t keptAttributes) = 0;
  // One write; it may write less than it was given.
  virtual WriteResult Write(FileHandle file, ByteView bytes) = 0;
  virtual FileError Flush(FileHandle file) = 0;
  virtual FileError Close(FileHandle file) = 0;

  // Puts `replacement` in the place of `target`, whose content is moved to
  // `backup` on the way, as the system's ReplaceFile does.
  virtual FileError Replace(const Text& target, const Text& replacement, const Text& backup) = 0;
  // Renames, failing when the new name is taken; done once it reached the disk.
  virtual FileError Move(const Text& from, const Text& to) = 0;
  // Copies, failing when the new name is taken; done once the copy reached the disk.
  virtual FileError Copy(const Text& from, const Text& to) = 0;
  virtual FileError Delete(const Text& path) = 0;

  // Whether another program holds the file open without letting it be
  // replaced, as a running client may hold its profile.
  virtual bool IsHeldAgainstReplacing(const Text& path) = 0;
  // Writes the content over the file where it stands, shared with everyone,
  // and checks that it reads back whole; a content that does not fit leaves
  // the file as it was.
  virtual FileError WriteInPlace(const Text& path, ByteView content) = 0;

  virtual void Pause(std::chrono::milliseconds duration) = 0;
};

}  // namespace wexlor
