#pragma once

#include <chrono>

#include "host/file_system.h"

namespace wexlor {

// A virus scanner, the search indexer or the client itself often opens a file
// for a moment right after it changed. Such a hold fails an operation with a
// sharing violation or an access denial; trying again for about a second
// outlasts it, where failing at once would block the change without cause.
inline constexpr int kAttemptsWhileHeld = 10;
inline constexpr std::chrono::milliseconds kPauseWhileHeld{100};

inline bool IsTransientHold(FileError error) {
  return error == FileError::kSharingViolation || error == FileError::kAccessDenied;
}

// Runs `operation` until it ends in anything but a transient hold, or the
// attempts run out; returns its last result. `errorOf` reads the error of a
// result.
template <typename Operation, typename ErrorOf>
auto RetryWhileHeld(FileSystem& files, Operation operation, ErrorOf errorOf) {
  auto result = operation();
  for (int attempt = 1; attempt < kAttemptsWhileHeld && IsTransientHold(errorOf(result)); ++attempt) {
    files.Pause(kPauseWhileHeld);
    result = operation();
  }
  return result;
}

template <typename Operation>
FileError RetryWhileHeld(FileSystem& files, Operation operation) {
  return RetryWhileHeld(files, operation, [](FileError error) { return error; });
}

}  // namespace wexlor
