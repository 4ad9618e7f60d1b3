#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "xml/text.h"

namespace wexlor::test {

// Paths are UTF-8, as the host takes them.

// A fresh directory under the system's temporary directory, or under another
// one, removed with everything in it (read-only and hidden files included)
// when the test ends.
class ScratchDirectory {
 public:
  ScratchDirectory();
  explicit ScratchDirectory(const std::string& parent);
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory();

  // Without a trailing backslash.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }
  // The names it holds, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// A fresh key under HKEY_LOCAL_MACHINE\SOFTWARE\WexlorTest, deleted with its
// subkeys when the test ends.
class ScratchRegistryKey {
 public:
  ScratchRegistryKey();
  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;
  ~ScratchRegistryKey();

  // Relative to HKEY_LOCAL_MACHINE, without a trailing backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The names a directory holds, sorted; empty when it cannot be listed.
std::vector<std::string> NamesIn(const std::string& directory);

// Each file a directory holds, by name, with its content.
using DirectoryContent = std::map<std::string, Bytes>;
DirectoryContent ContentOf(const std::string& directory);

// Another program's handle on a file, open with the given access (GENERIC_
// flags) and sharing (FILE_SHARE_ flags) until it goes out of scope.
class HeldOpen {
 public:
  HeldOpen(const std::string& path, unsigned long access, unsigned long sharing);
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  ~HeldOpen();

 private:
  void* handle_;
};

// Distinct on every call within this process, and across processes.
std::string UniqueName();

// Plain Win32 file access that does not go through the code under test.
void PutFile(const std::string& path, const Bytes& content);
// Empty when the file cannot be opened.
Bytes FileContent(const std::string& path);
bool FileExists(const std::string& path);

// Compares without printing whole long byte strings on failure.
::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected);

}  // namespace wexlor::test
