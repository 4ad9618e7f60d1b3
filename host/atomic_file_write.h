#pragma once

#include <memory>
#include <optional>
#include <string>

#include "xml/text.h"

namespace wexlor {

class TemporaryFile;

// Replaces a file whole, never in place: the new content goes to a file of an
// unguessable name beside the target, created so that nothing planted there
// can be opened, and is swapped in by one rename. Until Commit succeeds the
// target stays byte for byte as it was, and the temporary file is removed when
// this goes out of scope. A read-only target, or a directory, is refused.
class AtomicReplacement {
 public:
  explicit AtomicReplacement(const Text& target);
  AtomicReplacement(const AtomicReplacement&) = delete;
  AtomicReplacement& operator=(const AtomicReplacement&) = delete;
  ~AtomicReplacement();

  bool IsReady() const;
  // Writes the bytes, reaches the disk with them and closes the file, so that
  // it can be edited further under TemporaryPath before the commit.
  bool WriteAndClose(ByteView bytes);
  Text TemporaryPath() const;
  bool Commit();

  // Whether the replacement failed only for what it needs beyond a write in
  // place, with the target as it was: no file could be made beside the
  // target, or another program holds the target open and forbids renaming it.
  bool FailedOnlyForItsOwnNeeds() const;

 private:
  bool ReplaceExisting();

  std::wstring target_;
  bool targetExists_ = false;
  bool failedForItsOwnNeeds_ = false;
  std::optional<std::wstring> backup_;
  std::unique_ptr<TemporaryFile> temporary_;
};

}  // namespace wexlor
