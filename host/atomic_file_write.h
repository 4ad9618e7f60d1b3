#pragma once

#include <memory>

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
  const Text& TemporaryPath() const;
  bool Commit();

 private:
  Text target_;
  bool targetExists_ = false;
  std::unique_ptr<TemporaryFile> temporary_;
};

}  // namespace wexlor
