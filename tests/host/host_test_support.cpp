/*
 * Helpers that tests use to set up and inspect files and the registry without going through the
 * host. Scratch directories and registry keys get names unique per process and per call, and
 * destruction removes them with everything in them. Files are written and read with plain system
 * calls, held open with a chosen access and sharing for as long as a HeldOpen lives, and listed or
 * snapshotted by name. Paths are taken in UTF-8 and turned into UTF-16 before each system call.
 */
#include "host_test_support.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "host/wide_text.h"

namespace wexlor::test {
namespace {

// Parent of every scratch registry key, under HKEY_LOCAL_MACHINE; creating keys there needs the
// rights to write that hive.
constexpr const char* kRegistryTestRoot = "SOFTWARE\\WexlorTest";

// Paths are UTF-8, as the host takes them, and reach the system in UTF-16.
std::wstring Wide(const std::string& path) { return WideFromUtf8(path); }

// Removes depth first: the entries of a subdirectory go before the subdirectory itself. Errors are
// ignored, so anything left behind makes the final RemoveDirectoryW fail too.
void RemoveTree(const std::wstring& directory) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // Skipping these keeps the walk from recursing into the directory itself or its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = directory + L"\\" + name;
      // Attributes are cleared first because a read-only file cannot be deleted, and tests set
      // that attribute.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(directory.c_str());
}

std::string TemporaryDirectory() {
  wchar_t temporary[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  std::string directory = Utf8FromWide(std::wstring_view(temporary, length));
  // GetTempPathW ends the path with a backslash; dropping it lets callers join names with a single
  // one.
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  return directory;
}

}  // namespace

std::string UniqueName() {
  static std::atomic<int> counter{0};
  // The process id separates test processes run at once, and the atomic counter separates names
  // within one process; the third name in process 4120 is "wexlor-4120-3".
  return "wexlor-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

ScratchDirectory::ScratchDirectory() : ScratchDirectory(TemporaryDirectory()) {}

ScratchDirectory::ScratchDirectory(const std::string& parent) : path_(parent + "\\" + UniqueName()) {
  // A failure is recorded without stopping the test, so later file operations in the directory
  // fail on their own.
  if (!CreateDirectoryW(Wide(path_).c_str(), nullptr)) {
    ADD_FAILURE() << "cannot create the scratch directory " << path_;
  }
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(Wide(path_)); }

std::vector<std::string> ScratchDirectory::Names() const { return NamesIn(path_); }

// Sorted, so tests can compare the result with a sorted vector. A missing or unreadable directory
// gives an empty list.
std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(Wide(directory + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Utf8FromWide(entry.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

DirectoryContent ContentOf(const std::string& directory) {
  DirectoryContent content;
  // A subdirectory gets empty content here, since FileContent cannot open a directory.
  for (const std::string& name : NamesIn(directory)) content[name] = FileContent(directory + "\\" + name);
  return content;
}

HeldOpen::HeldOpen(const std::string& path, unsigned long access, unsigned long sharing)
    : handle_(CreateFileW(Wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {
  // Only an existing file is opened; failure is recorded without stopping the test, and the
  // destructor then closes nothing.
  if (handle_ == INVALID_HANDLE_VALUE) ADD_FAILURE() << "cannot hold " << path << " open";
}

HeldOpen::~HeldOpen() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

ScratchRegistryKey::ScratchRegistryKey()
    : path_(std::string(kRegistryTestRoot) + "\\" + UniqueName()) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot create the registry key HKLM\\" << path_;
    return;
  }
  // The key only has to exist, so the handle is closed at once.
  RegCloseKey(key);
}

ScratchRegistryKey::~ScratchRegistryKey() {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str());
  // Fails while another test process still has its key there, as it should.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRegistryTestRoot);
}

// CREATE_ALWAYS truncates an existing file. An ASSERT inside this void function returns only from
// PutFile, not from the calling test.
void PutFile(const std::string& path, const Bytes& content) {
  const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create " << path;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  // The handle is closed before the check, so a failed write does not keep it open.
  CloseHandle(file);
  ASSERT_TRUE(ok && written == content.size()) << "cannot write " << path;
}

Bytes FileContent(const std::string& path) {
  // Sharing read and write lets this read a file that a HeldOpen holds with matching sharing. A
  // file that cannot be opened gives empty bytes, just as an empty file does.
  const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Bytes();
  Bytes content;
  char buffer[65536];
  DWORD got = 0;
  // The loop ends when ReadFile succeeds with zero bytes, at the end of the file, or when it
  // fails.
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    content.append(buffer, got);
  CloseHandle(file);
  return content;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Counts matching leading bytes: "abc" against "abd" gives 2, and when one is a prefix of the
  // other it gives the shorter length.
  std::size_t firstDifference = 0;
  while (firstDifference < actual.size() && firstDifference < expected.size() &&
         actual[firstDifference] == expected[firstDifference]) {
    ++firstDifference;
  }
  // substr takes up to 80 bytes from the difference; starting at size() gives an empty string
  // rather than throwing.
  constexpr std::size_t kShown = 80;
  return ::testing::AssertionFailure()
         << "got " << actual.size() << " bytes, expected " << expected.size()
         << "; first difference at offset " << firstDifference << "\n  got from there:      "
         << ::testing::PrintToString(actual.substr(firstDifference, kShown))
         << "\n  expected from there: "
         << ::testing::PrintToString(expected.substr(firstDifference, kShown));
}

}  // namespace wexlor::test
