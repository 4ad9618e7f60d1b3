#pragma once

#include <windows.h>

namespace wexlor {

// Owns a kernel handle and closes it when it goes out of scope. Both null (what
// CreateProcessA leaves on failure) and INVALID_HANDLE_VALUE (what CreateFileA
// returns on failure) mean "nothing owned".
class Win32Handle {
 public:
  explicit Win32Handle(HANDLE handle = nullptr) : handle_(handle) {}
  Win32Handle(const Win32Handle&) = delete;
  Win32Handle& operator=(const Win32Handle&) = delete;
  ~Win32Handle() { Close(); }

  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }

  bool IsValid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

  // Closes now so that the caller can see whether the close itself failed,
  // which for a written file can be where a deferred write error shows.
  bool Close() {
    if (!IsValid()) return true;
    const bool closed = CloseHandle(handle_) != FALSE;
    handle_ = nullptr;
    return closed;
  }

 private:
  HANDLE handle_;
};

}  // namespace wexlor
