/*
 * Declares the Windows implementation of the FileSystem interface; each override maps one file
 * operation onto wide Win32 calls, converting UTF-8 paths to UTF-16 and Win32 error codes to
 * FileError.
 */
#pragma once

#include "host/file_system.h"

namespace wexlor {

// The file operations on Windows, through the wide calls.
class Win32FileSystem final : public FileSystem {
 public:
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
  // True only when opening for delete fails with a sharing violation; any other failure, a missing
  // file included, gives false.
  bool IsHeldAgainstReplacing(const Text& path) override;
  FileError WriteInPlace(const Text& path, ByteView content) override;
  void Pause(std::chrono::milliseconds duration) override;
};

}  // namespace wexlor
