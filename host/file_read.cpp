#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "host/file_read.h"

#include "host/wide_text.h"
#include "host/win32_handle.h"
#include "host/win32_host_services.h"

namespace wexlor {
namespace {

// ReadFile counts in a DWORD, so a larger file is read in several calls.
constexpr std::uint64_t kLargestRead = MAXDWORD;

// The length through SetFilePointer, high part included, leaving the pointer
// back at the start; nullopt when the file cannot be positioned.
std::optional<std::uint64_t> FileLength(HANDLE file) {
  LONG high = 0;
  SetLastError(NO_ERROR);
  const DWORD low = SetFilePointer(file, 0, &high, FILE_END);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return std::nullopt;
  LONG startHigh = 0;
  SetLastError(NO_ERROR);
  if (SetFilePointer(file, 0, &startHigh, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    return std::nullopt;
  }
  return (static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low;
}

// Whether the system can still commit `length` bytes. Asking first keeps the
// answer from depending on how the system overcommits memory.
bool FitsInMemory(std::uint64_t length) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  return GlobalMemoryStatusEx(&status) && length <= status.ullAvailPageFile;
}

}  // namespace

std::optional<Bytes> ReadWholeFile(const Text& path, SharedWith sharing) {
  if (path.empty()) return std::nullopt;
  const DWORD shareMode = sharing == SharedWith::Everyone
                              ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                              : FILE_SHARE_READ;
  const Win32Handle file(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return std::nullopt;
  const std::optional<std::uint64_t> length = FileLength(file.Get());
  if (!length || *length > Bytes().max_size() || !FitsInMemory(*length)) return std::nullopt;

  Bytes content;
  try {
    content.resize(static_cast<std::size_t>(*length));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::uint64_t done = 0;
  while (done < *length) {
    const DWORD wanted = static_cast<DWORD>(std::min(*length - done, kLargestRead));
    DWORD got = 0;
    if (!ReadFile(file.Get(), content.data() + done, wanted, &got, nullptr) || got == 0) {
      return std::nullopt;
    }
    done += got;
  }
  return content;
}

Bytes Win32HostServices::ReadFileBytes(const Text& path) {
  return ReadWholeFile(path, SharedWith::Readers).value_or(Bytes());
}

}  // namespace wexlor
