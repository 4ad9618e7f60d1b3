#include "host_test_support.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace wexlor::test {
namespace {

constexpr const char* kRegistryTestRoot = "SOFTWARE\\WexlorTest";

void RemoveTree(const std::string& directory) {
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = directory + "\\" + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(directory.c_str());
}

}  // namespace

std::string UniqueName() {
  static std::atomic<int> counter{0};
  return "wexlor-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

ScratchDirectory::ScratchDirectory() {
  char temporary[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(static_cast<DWORD>(sizeof temporary), temporary);
  std::string base(temporary, length);
  if (!base.empty() && base.back() == '\\') base.pop_back();
  path_ = base + "\\" + UniqueName();
  if (!CreateDirectoryA(path_.c_str(), nullptr)) {
    ADD_FAILURE() << "cannot create the scratch directory " << path_;
  }
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(path_); }

std::vector<std::string> ScratchDirectory::Names() const { return NamesIn(path_); }

std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

DirectoryContent ContentOf(const std::string& directory) {
  DirectoryContent content;
  for (const std::string& name : NamesIn(directory)) content[name] = FileContent(directory + "\\" + name);
  return content;
}

HeldOpen::HeldOpen(const std::string& path, unsigned long access, unsigned long sharing)
    : handle_(CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {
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
  RegCloseKey(key);
}

ScratchRegistryKey::~ScratchRegistryKey() {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str());
  // Fails while another test process still has its key there, as it should.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRegistryTestRoot);
}

void PutFile(const std::string& path, const Bytes& content) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create " << path;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_TRUE(ok && written == content.size()) << "cannot write " << path;
}

Bytes FileContent(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Bytes();
  Bytes content;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    content.append(buffer, got);
  CloseHandle(file);
  return content;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t firstDifference = 0;
  while (firstDifference < actual.size() && firstDifference < expected.size() &&
         actual[firstDifference] == expected[firstDifference]) {
    ++firstDifference;
  }
  constexpr std::size_t kShown = 80;
  return ::testing::AssertionFailure()
         << "got " << actual.size() << " bytes, expected " << expected.size()
         << "; first difference at offset " << firstDifference << "\n  got from there:      "
         << ::testing::PrintToString(actual.substr(firstDifference, kShown))
         << "\n  expected from there: "
         << ::testing::PrintToString(expected.substr(firstDifference, kShown));
}

}  // namespace wexlor::test
