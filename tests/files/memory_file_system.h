#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "host/file_system.h"

namespace wexlor::test {

// What an opener of a file does with it, or lets others do while it has it open.
struct FileAccess {
  bool read = false;
  bool write = false;
  bool remove = false;  // delete or rename
};

// Another program that has a file open: a client, a virus scanner, the search
// indexer.
struct Hold {
  FileAccess access;
  FileAccess sharing;
  // Let go after this many pauses of the program under test; nothing: never.
  std::optional<int> pauses;
};

// Files in memory that behave as the system's do, as far as replacing a file
// is concerned: open handles and what they share, names taken, room on the
// disk, and what reaches the disk when. Paths are Windows paths, such as
// "C:\Origin\EACore.ini"; a run of separators counts as one.
//
// Written bytes stay in the cache until the file is flushed, and a power loss
// takes every file back to what was flushed of it. A file's name is on the
// disk the moment it is made, renamed or replaced, as a journaling file
// system and a write-through rename keep it; its bytes are not.
class MemoryFileSystem final : public FileSystem {
 public:
  explicit MemoryFileSystem(std::uint32_t seed = 1);

  // A directory, with every directory on the way to it.
  void AddDirectory(const Text& path);
  // A file already on the disk, in a directory added before.
  void AddFile(const Text& path, const Bytes& content, bool readOnly = false, std::uint32_t keptAttributes = 0);
  // A directory where the user may not make files.
  void DenyNewFiles(const Text& directory);
  // The disk is full once this many more bytes are written.
  void LeaveFreeSpace(std::size_t bytes);
  // Another program opens the file now.
  void HoldFile(const Text& path, const Hold& hold);
  // A scanner that opens each file the moment it is closed after writing.
  void HoldEachWrittenFileOnClose(const Hold& hold);
  // Every file goes back to what of it reached the disk, and every program
  // ends, this one's handles with it.
  void LosePower();

  // Each file of the directory, by name, with what a reader sees in it.
  std::map<Text, Bytes> FilesIn(const Text& directory) const;
  std::size_t OpenHandleCount() const { return handles_.size(); }

  FileStatus Status(const Text& path) override;
  std::optional<FullPath> Resolve(const Text& path) override;
  FileContent ReadWhole(const Text& path, SharedWith sharing) override;
  bool FillRandom(Bytes& bytes) override;
  OpenedFile CreateNew(const Text& path, std::uint32_t keptAttributes) override;
  WriteResult Write(FileHandle file, ByteView bytes) override;
  FileError Flush(FileHandle file) override;
  FileError Close(FileHandle file) override;
  FileError Replace(const Text& target, const Text& replacement, const Text& backup) override;
  FileError Move(const Text& from, const Text& to) override;
  FileError Copy(const Text& from, const Text& to) override;
  FileError Delete(const Text& path) override;
  bool IsHeldAgainstReplacing(const Text& path) override;
  FileError WriteInPlace(const Text& path, ByteView content) override;
  void Pause(std::chrono::milliseconds duration) override;

 private:
  using FileId = std::uint64_t;

  struct StoredFile {
    Bytes content;  // what readers see
    Bytes onDisk;   // what a power loss leaves
    bool readOnly = false;
    std::uint32_t keptAttributes = 0;
    bool written = false;  // by a handle of this program since it was last opened
    std::vector<Hold> holds;
  };

  const StoredFile* Find(const Text& path) const;
  StoredFile* Find(const Text& path);
  // Whether opening the file as asked would fail on a handle already open on it.
  bool Conflicts(FileId file, const FileAccess& access, const FileAccess& sharing) const;
  bool Conflicts(const Text& path, const FileAccess& access, const FileAccess& sharing) const;
  // Why no new file can take the name; kNone when one can.
  FileError WhyNoNewFile(const Text& path) const;
  std::size_t UsedSpace() const;
  std::size_t FreeSpace() const;

  std::map<FileId, StoredFile> files_;
  std::map<Text, FileId> names_;
  std::set<Text> directories_;
  std::set<Text> deniedDirectories_;
  std::map<FileHandle, FileId> handles_;  // this program's, each on a file it writes
  std::optional<std::size_t> capacity_;
  std::optional<Hold> scannerOnClose_;
  std::mt19937 random_;
  FileId nextFile_ = 1;
  FileHandle nextHandle_ = 1;
};

}  // namespace wexlor::test
