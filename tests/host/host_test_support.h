#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/text.h"

namespace wexlor::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it (read-only and hidden files included) when the test ends.
class ScratchDirectory {
 public:
  ScratchDirectory();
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
