#include "host/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "host/wide_text.h"
#include "host/win32_handle.h"

// RtlGenRandom, exported by advapi32 under this name. Declared here with its
// calling convention, which not every SDK's declaration spells out.
extern "C" BOOLEAN NTAPI SystemFunction036(PVOID buffer, ULONG length);

namespace wexlor {
namespace {

// ReadFile and WriteFile count in a DWORD, so larger contents take several calls.
constexpr std::uint64_t kLargestTransfer = MAXDWORD;

// Attributes a file keeps across a rewrite. ReplaceFileW carries them over
// on Windows, but Wine keeps those of the replacement, so the new file is
// created with them from the start.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

FileError ErrorFrom(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FileError::kNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return FileError::kExists;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FileError::kSharingViolation;
    case ERROR_ACCESS_DENIED:
      return FileError::kAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileError::kDiskFull;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
      return FileError::kReplacementNotMoved;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      return FileError::kReplacementNotMovedAfterBackup;
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return FileError::kReplacedNotRemoved;
    default:
      return FileError::kOther;
  }
}

// A call that failed without saying why still failed.
FileError LastError() {
  const FileError error = ErrorFrom(GetLastError());
  return error == FileError::kNone ? FileError::kOther : error;
}

FileError Outcome(BOOL succeeded) { return succeeded ? FileError::kNone : LastError(); }

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

std::optional<std::uint64_t> FileLength(HANDLE file) {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(file, &length)) return std::nullopt;
  return static_cast<std::uint64_t>(length.QuadPart);
}

bool MoveTo(HANDLE file, std::uint64_t position) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(position);
  return SetFilePointerEx(file, distance, nullptr, FILE_BEGIN) != FALSE;
}

// Whether the system can still commit `length` bytes. Asking first keeps the
// answer from depending on how the system overcommits memory.
bool FitsInMemory(std::uint64_t length) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  return GlobalMemoryStatusEx(&status) && length <= status.ullAvailPageFile;
}

// The rest of the file from where it stands; false on any failure or a file
// that ends early.
bool ReadInto(HANDLE file, char* buffer, std::uint64_t length) {
  std::uint64_t done = 0;
  while (done < length) {
    const DWORD wanted = static_cast<DWORD>(std::min(length - done, kLargestTransfer));
    DWORD got = 0;
    if (!ReadFile(file, buffer + done, wanted, &got, nullptr) || got == 0) return false;
    done += got;
  }
  return true;
}

// One WriteFile call, of as much as it takes at once.
bool WriteOnce(HANDLE file, ByteView bytes, DWORD& written) {
  const DWORD wanted = static_cast<DWORD>(std::min<std::uint64_t>(bytes.size(), kLargestTransfer));
  written = 0;
  return WriteFile(file, bytes.data(), wanted, &written, nullptr) != FALSE;
}

bool WriteAll(HANDLE file, ByteView bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteOnce(file, bytes, written) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

FileStatus Win32FileSystem::Status(const Text& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {LastError()};
  return {FileError::kNone, (attributes & FILE_ATTRIBUTE_READONLY) != 0, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
          attributes & kKeptAttributes};
}

std::optional<FullPath> Win32FileSystem::Resolve(const Text& path) {
  const std::wstring widePath = WideFromUtf8(path);
  const DWORD size = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  wchar_t* name = nullptr;
  const DWORD length = GetFullPathNameW(widePath.c_str(), size, full.data(), &name);
  if (length == 0 || length >= size || name == nullptr) return std::nullopt;
  const auto nameStart = static_cast<std::size_t>(name - full.data());
  return FullPath{Utf8FromWide(std::wstring_view(full).substr(0, nameStart)),
                  Utf8FromWide(std::wstring_view(full.data() + nameStart, length - nameStart))};
}

FileContent Win32FileSystem::ReadWhole(const Text& path, SharedWith sharing) {
  const DWORD shareMode = sharing == SharedWith::Everyone ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                                          : FILE_SHARE_READ;
  const Win32Handle file(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return {std::nullopt, LastError()};
  const std::optional<std::uint64_t> length = FileLength(file.Get());
  if (!length || *length > Bytes().max_size() || !FitsInMemory(*length)) return {std::nullopt, FileError::kOther};
  Bytes content;
  try {
    content.resize(static_cast<std::size_t>(*length));
  } catch (const std::bad_alloc&) {
    return {std::nullopt, FileError::kOther};
  }
  if (!ReadInto(file.Get(), content.data(), *length)) return {std::nullopt, LastError()};
  return {std::move(content), FileError::kNone};
}

bool Win32FileSystem::FillRandom(Bytes& bytes) {
  return SystemFunction036(bytes.data(), static_cast<ULONG>(bytes.size())) != FALSE;
}

OpenedFile Win32FileSystem::CreateNew(const Text& path, std::uint32_t keptAttributes) {
  // CREATE_NEW fails rather than open whatever already stands there.
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  keptAttributes != 0 ? keptAttributes : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {std::nullopt, LastError()};
  return {reinterpret_cast<FileHandle>(file), FileError::kNone};
}

WriteResult Win32FileSystem::Write(FileHandle file, ByteView bytes) {
  DWORD written = 0;
  if (!WriteOnce(AsHandle(file), bytes, written)) return {written, LastError()};
  return {written, FileError::kNone};
}

FileError Win32FileSystem::Flush(FileHandle file) { return Outcome(FlushFileBuffers(AsHandle(file))); }

// Closing is where a deferred write error can show.
FileError Win32FileSystem::Close(FileHandle file) { return Outcome(CloseHandle(AsHandle(file))); }

FileError Win32FileSystem::Replace(const Text& target, const Text& replacement, const Text& backup) {
  return Outcome(ReplaceFileW(WideFromUtf8(target).c_str(), WideFromUtf8(replacement).c_str(),
                              WideFromUtf8(backup).c_str(), 0, nullptr, nullptr));
}

FileError Win32FileSystem::Move(const Text& from, const Text& to) {
  return Outcome(MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH));
}

FileError Win32FileSystem::Copy(const Text& from, const Text& to) {
  const std::wstring wideTo = WideFromUtf8(to);
  if (!CopyFileW(WideFromUtf8(from).c_str(), wideTo.c_str(), TRUE)) return LastError();
  const Win32Handle copy(
      CreateFileW(wideTo.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!copy.IsValid()) return LastError();
  return Outcome(FlushFileBuffers(copy.Get()));
}

FileError Win32FileSystem::Delete(const Text& path) { return Outcome(DeleteFileW(WideFromUtf8(path).c_str())); }

// Asking for the right to delete is refused exactly while some handle on the
// file does not share it, which is also what stops the replacement.
bool Win32FileSystem::IsHeldAgainstReplacing(const Text& path) {
  const Win32Handle probe(CreateFileW(WideFromUtf8(path).c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return !probe.IsValid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The file grows to its new length before a byte of it changes, so content
// that does not fit fails while the old content still stands. What was
// written is read back, so a write that came up short is never taken for
// done.
FileError Win32FileSystem::WriteInPlace(const Text& path, ByteView content) {
  const Win32Handle file(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return LastError();
  const std::optional<std::uint64_t> oldLength = FileLength(file.Get());
  if (!oldLength) return LastError();
  if (content.size() > *oldLength && !(MoveTo(file.Get(), content.size()) && SetEndOfFile(file.Get()))) {
    return LastError();
  }
  if (!MoveTo(file.Get(), 0) || !WriteAll(file.Get(), content) || !SetEndOfFile(file.Get()) ||
      !FlushFileBuffers(file.Get())) {
    return LastError();
  }
  Bytes readBack(content.size(), '\0');
  if (FileLength(file.Get()) != content.size() || !MoveTo(file.Get(), 0) ||
      !ReadInto(file.Get(), readBack.data(), readBack.size())) {
    return FileError::kOther;
  }
  return readBack == content ? FileError::kNone : FileError::kOther;
}

void Win32FileSystem::Pause(std::chrono::milliseconds duration) { Sleep(static_cast<DWORD>(duration.count())); }

}  // namespace wexlor
