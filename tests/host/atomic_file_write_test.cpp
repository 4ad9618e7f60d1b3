#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::FileContent;
using test::FileExists;
using test::PutFile;
using test::SameBytes;
using test::ScratchDirectory;

using Names = std::vector<std::string>;

struct WriteCase {
  const char* label;
  const char* fileName;
  std::optional<Bytes> original;  // nullopt: no file yet
  Bytes written;
};

TEST(WriteFileBytes, ReplacesTheWholeContentAndLeavesNothingElse) {
  const WriteCase cases[] = {
      {"new file", "local.xml", std::nullopt, Bytes("<a>\0</a>", 8)},
      {"new empty file", "local.xml", std::nullopt, Bytes()},
      {"overwrite, same length", "local.xml", Bytes("old!"), Bytes("new!")},
      {"overwrite a longer file", "local.xml", Bytes(5000, 'o'), Bytes("short")},
      {"overwrite a shorter file", "local.xml", Bytes("short"), Bytes(70000, 'n')},
      {"empty bytes empty an existing file", "local.xml", Bytes("old"), Bytes()},
      {"double-byte file name", "\xD6\xD0\xCE\xC4.xml", Bytes("old"), Bytes("\xD6\xD0")},
  };
  Win32HostServices host;
  for (const WriteCase& c : cases) {
    const ScratchDirectory directory;
    const std::string path = directory.File(c.fileName);
    if (c.original) PutFile(path, *c.original);

    EXPECT_TRUE(host.WriteFileBytes(path, c.written)) << c.label;
    EXPECT_TRUE(FileExists(path)) << c.label;
    EXPECT_TRUE(SameBytes(FileContent(path), c.written)) << c.label;
    EXPECT_EQ(directory.Names(), Names{c.fileName}) << c.label;
  }
}

struct FailedWriteCase {
  const char* label;
  // Turns the scratch directory into the situation and returns the path to write.
  std::string (*prepare)(const ScratchDirectory&);
  bool holdTargetOpen;
};

constexpr const char* kOriginal = "original content";

std::string ReadOnlyOriginal(const ScratchDirectory& directory) {
  const std::string path = directory.File("local.xml");
  PutFile(path, kOriginal);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  return path;
}

// The target's path fits the ANSI path limit, the temporary name beside it
// does not, so only the temporary file cannot be created.
std::string NoRoomForTheTemporaryName(const ScratchDirectory& directory) {
  constexpr std::size_t kTargetLength = MAX_PATH - 10;
  const std::string prefix = directory.File("");
  const std::string path = prefix + std::string(kTargetLength - prefix.size(), 'n');
  PutFile(path, kOriginal);
  return path;
}

std::string PlainOriginal(const ScratchDirectory& directory) {
  const std::string path = directory.File("local.xml");
  PutFile(path, kOriginal);
  return path;
}

std::string DirectoryInPlaceOfTheFile(const ScratchDirectory& directory) {
  const std::string path = directory.File("local.xml");
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

std::string MissingDirectory(const ScratchDirectory& directory) {
  return directory.File("Origin\\local.xml");
}

std::string FileInPlaceOfTheDirectory(const ScratchDirectory& directory) {
  PutFile(directory.File("Origin"), kOriginal);
  return directory.File("Origin\\local.xml");
}

// Both file writes of the host replace the file whole, so each must fail in
// these situations with every file in the directory as it was.
struct Writer {
  const char* name;
  bool (*write)(Win32HostServices& host, const std::string& path);
};

const Writer kWriters[] = {
    {"WriteFileBytes",
     [](Win32HostServices& host, const std::string& path) { return host.WriteFileBytes(path, "new content"); }},
    {"WriteProfileEntry",
     [](Win32HostServices& host, const std::string& path) {
       return host.WriteProfileEntry(path, "Feature", "CdnOverride", Text("akamai"));
     }},
};

TEST(AtomicFileWrites, FailWithoutChangingAnything) {
  const FailedWriteCase cases[] = {
      {"read-only original", ReadOnlyOriginal, false},
      {"no room for the temporary name", NoRoomForTheTemporaryName, false},
      // The swap has to delete the original, which this handle forbids: the
      // temporary file is complete by then and must still go.
      {"original held open without delete sharing", PlainOriginal, true},
      {"a directory in place of the file", DirectoryInPlaceOfTheFile, false},
      {"missing directory", MissingDirectory, false},
      {"a file in place of the directory", FileInPlaceOfTheDirectory, false},
  };
  Win32HostServices host;
  for (const Writer& writer : kWriters) {
    for (const FailedWriteCase& c : cases) {
      const ScratchDirectory directory;
      const std::string path = c.prepare(directory);
      const Names namesBefore = directory.Names();
      std::vector<Bytes> contentsBefore;
      for (const std::string& name : namesBefore) contentsBefore.push_back(FileContent(directory.File(name)));
      const HANDLE holder = c.holdTargetOpen
                                ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr)
                                : INVALID_HANDLE_VALUE;

      EXPECT_FALSE(writer.write(host, path)) << writer.name << ", " << c.label;

      if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
      EXPECT_EQ(directory.Names(), namesBefore) << writer.name << ", " << c.label;
      for (std::size_t i = 0; i < namesBefore.size(); ++i) {
        EXPECT_TRUE(SameBytes(FileContent(directory.File(namesBefore[i])), contentsBefore[i]))
            << writer.name << ", " << c.label << ": " << namesBefore[i];
      }
    }
  }
}

TEST(WriteFileBytes, FailsForAnEmptyPath) {
  EXPECT_FALSE(Win32HostServices().WriteFileBytes("", "content"));
}

TEST(WriteFileBytes, KeepsTheOriginalsAttributes) {
  const DWORD attributeSets[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
  Win32HostServices host;
  for (const DWORD attributes : attributeSets) {
    const ScratchDirectory directory;
    const std::string path = directory.File("local.xml");
    PutFile(path, "old");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
    ASSERT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes)
        << "the file system does not keep attributes " << attributes;

    EXPECT_TRUE(host.WriteFileBytes(path, "new")) << "attributes " << attributes;
    EXPECT_EQ(FileContent(path), "new") << "attributes " << attributes;
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes)
        << "attributes " << attributes;
    EXPECT_EQ(directory.Names(), Names{"local.xml"}) << "attributes " << attributes;
  }
}

// Someone who can write to the directory plants files under the names a
// careless writer would use for its temporary or backup file. Each is held
// open without sharing, so any attempt to open it fails the write.
TEST(WriteFileBytes, NeverTouchesFilesUnderGuessableTemporaryNames) {
  const ScratchDirectory directory;
  const std::string target = directory.File("local.xml");
  PutFile(target, "old");
  const Names planted = {"local.xml.tmp",
                         "local.xml.new",
                         "local.xml.bak",
                         "local.xml~",
                         "~local.xml",
                         "local.tmp",
                         "local.xml.0000000000000000.tmp"};
  std::vector<HANDLE> holders;
  for (const std::string& name : planted) {
    PutFile(directory.File(name), "planted " + name);
    holders.push_back(CreateFileA(directory.File(name).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  EXPECT_TRUE(Win32HostServices().WriteFileBytes(target, "new"));

  for (const HANDLE holder : holders) CloseHandle(holder);
  EXPECT_EQ(FileContent(target), "new");
  for (const std::string& name : planted) {
    EXPECT_EQ(FileContent(directory.File(name)), "planted " + name) << name;
  }
  Names expected = planted;
  expected.push_back("local.xml");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(directory.Names(), expected);
}

}  // namespace
}  // namespace wexlor
