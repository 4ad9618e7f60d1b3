#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/wide_text.h"
#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::ContentOf;
using test::DirectoryContent;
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
      {"Chinese file name (中文)", "\xE4\xB8\xAD\xE6\x96\x87.xml", Bytes("old"), Bytes("\xD6\xD0")},
      {"Hangul and emoji file name (게임😀)", "\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80.xml", Bytes("old"),
       Bytes("new")},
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

std::string DirectoryOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// A client keeps its profile open to read and write it.
constexpr DWORD kClientAccess = GENERIC_READ | GENERIC_WRITE;

// A situation a write meets: the directory is prepared, then the target is
// held open while the write runs.
struct Situation {
  const char* label;
  // Turns the scratch directory into the situation and returns the path to write.
  std::string (*prepare)(const ScratchDirectory&);
  // Sharing of another program's handle on the target; nullopt: nobody holds it.
  std::optional<DWORD> holderSharing;
};

constexpr const char* kOriginal = "[Feature]\r\nCdnOverride=lvlt\r\n";

std::string PlainOriginal(const ScratchDirectory& directory) {
  const std::string path = directory.File("EACore.ini");
  PutFile(path, kOriginal);
  return path;
}

std::string ReadOnlyOriginal(const ScratchDirectory& directory) {
  const std::string path = PlainOriginal(directory);
  SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY);
  return path;
}

std::string DirectoryInPlaceOfTheFile(const ScratchDirectory& directory) {
  const std::string path = directory.File("EACore.ini");
  CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr);
  return path;
}

std::string MissingDirectory(const ScratchDirectory& directory) {
  return directory.File("Origin\\EACore.ini");
}

std::string FileInPlaceOfTheDirectory(const ScratchDirectory& directory) {
  PutFile(directory.File("Origin"), kOriginal);
  return directory.File("Origin\\EACore.ini");
}

// A path of exactly `length` characters that ends in `tail`, through a
// directory made for it in the scratch directory.
std::string PathOfLength(const ScratchDirectory& directory, std::size_t length, const std::string& tail) {
  const std::string prefix = directory.File("");
  const std::string filler = prefix + std::string(length - prefix.size() - tail.size(), 'd');
  EXPECT_TRUE(CreateDirectoryW(WideFromUtf8(filler).c_str(), nullptr)) << "cannot create " << filler;
  return filler + tail;
}

// The longest path the system takes, ending in a name too short to leave
// room for a random one: there is no room beside it for a new file.
std::string ShortNameAtThePathLimit(const ScratchDirectory& directory) {
  const std::string path = PathOfLength(directory, MAX_PATH - 1, "\\x.ini");
  PutFile(path, kOriginal);
  return path;
}

// Both file writes of the host replace the file whole.
struct Writer {
  const char* name;
  bool (*write)(Win32HostServices& host, const std::string& path);
  // What the write makes of kOriginal.
  Bytes written;
};

const Writer kWriteFileBytes = {
    "WriteFileBytes",
    [](Win32HostServices& host, const std::string& path) { return host.WriteFileBytes(path, "new content"); },
    "new content"};
const Writer kWriteProfileEntry = {
    "WriteProfileEntry",
    [](Win32HostServices& host, const std::string& path) {
      return host.WriteProfileEntry(path, "Feature", "CdnOverride", Text("akamai"));
    },
    "[Feature]\r\nCdnOverride=akamai\r\n"};
const Writer kWriters[] = {kWriteFileBytes, kWriteProfileEntry};

void ExpectFailureThatChangesNothing(const Writer& writer, const Situation& situation) {
  const ScratchDirectory directory;
  const std::string path = situation.prepare(directory);
  const DirectoryContent before = ContentOf(DirectoryOf(path));
  {
    std::optional<test::HeldOpen> holder;
    if (situation.holderSharing) holder.emplace(path, kClientAccess, *situation.holderSharing);
    Win32HostServices host;
    EXPECT_FALSE(writer.write(host, path)) << writer.name << ", " << situation.label;
  }
  EXPECT_EQ(ContentOf(DirectoryOf(path)), before) << writer.name << ", " << situation.label;
}

TEST(AtomicFileWrites, FailWithoutChangingAnything) {
  const Situation situations[] = {
      {"read-only original", ReadOnlyOriginal, std::nullopt},
      // Neither the swap nor a write in place can go past this handle: the
      // temporary file is complete by then and must still go.
      {"held open by a program that lets others only read", PlainOriginal, FILE_SHARE_READ},
      {"a directory in place of the file", DirectoryInPlaceOfTheFile, std::nullopt},
      {"missing directory", MissingDirectory, std::nullopt},
      {"a file in place of the directory", FileInPlaceOfTheDirectory, std::nullopt},
      // The error is on the file beside the target, not on the target: a
      // write in place is no way through.
      {"no room for a new name beside a short name at the path limit", ShortNameAtThePathLimit, std::nullopt},
  };
  for (const Writer& writer : kWriters) {
    for (const Situation& situation : situations) ExpectFailureThatChangesNothing(writer, situation);
  }
}

// What stops the replacement but not a write in place.
const Situation kReplacementBlocked[] = {
    {"held open by a program that lets others read and write, as a running client does", PlainOriginal,
     FILE_SHARE_READ | FILE_SHARE_WRITE},
};

// local.xml is written only whole, never in place.
TEST(WriteFileBytes, FailsWhereOnlyAWriteInPlaceWouldWork) {
  for (const Situation& situation : kReplacementBlocked) {
    ExpectFailureThatChangesNothing(kWriteFileBytes, situation);
  }
}

TEST(WriteProfileEntry, WritesInPlaceWhereTheFileCannotBeReplaced) {
  Win32HostServices host;
  for (const Situation& situation : kReplacementBlocked) {
    const ScratchDirectory directory;
    const std::string path = situation.prepare(directory);
    DirectoryContent expected = ContentOf(DirectoryOf(path));
    expected[path.substr(path.find_last_of('\\') + 1)] = kWriteProfileEntry.written;
    {
      std::optional<test::HeldOpen> holder;
      if (situation.holderSharing) holder.emplace(path, kClientAccess, *situation.holderSharing);
      EXPECT_TRUE(kWriteProfileEntry.write(host, path)) << situation.label;
    }
    EXPECT_EQ(ContentOf(DirectoryOf(path)), expected) << situation.label;
  }
}

// A client that also lets others rename its profile does not stop the swap.
TEST(AtomicFileWrites, ReplaceAFileHeldOpenByAProgramThatSharesEverything) {
  Win32HostServices host;
  for (const Writer& writer : kWriters) {
    const ScratchDirectory directory;
    const std::string path = PlainOriginal(directory);
    {
      const test::HeldOpen holder(path, kClientAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
      EXPECT_TRUE(writer.write(host, path)) << writer.name;
    }
    EXPECT_EQ(ContentOf(directory.Path()), (DirectoryContent{{"EACore.ini", writer.written}})) << writer.name;
  }
}

// Any path the system takes works: the files beside the target need no longer
// a path than the target itself. The directory read from the registry ends in
// a backslash and the file name is appended with another one.
TEST(AtomicFileWrites, WorkForPathsUpToTheLimit) {
  struct PathCase {
    std::size_t length;
    const char* separator;
    const char* name;
  } const cases[] = {
      {250, "\\\\", "EACore.ini"},
      {MAX_PATH - 1, "\\", "EACore.ini"},
      {MAX_PATH - 1, "\\", "local.xml"},
  };
  Win32HostServices host;
  for (const Writer& writer : kWriters) {
    for (const PathCase& c : cases) {
      const ScratchDirectory directory;
      const std::string path = PathOfLength(directory, c.length, std::string(c.separator) + c.name);
      PutFile(path, kOriginal);
      const std::string label = std::string(writer.name) + ", " + c.name + " in a path of " +
                                std::to_string(c.length) + " characters";

      EXPECT_TRUE(writer.write(host, path)) << label;
      EXPECT_EQ(ContentOf(DirectoryOf(path)), (DirectoryContent{{c.name, writer.written}})) << label;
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
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(path).c_str(), attributes));
    ASSERT_EQ(GetFileAttributesW(WideFromUtf8(path).c_str()) & attributes, attributes)
        << "the file system does not keep attributes " << attributes;

    EXPECT_TRUE(host.WriteFileBytes(path, "new")) << "attributes " << attributes;
    EXPECT_EQ(FileContent(path), "new") << "attributes " << attributes;
    EXPECT_EQ(GetFileAttributesW(WideFromUtf8(path).c_str()) & attributes, attributes)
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
    holders.push_back(CreateFileW(WideFromUtf8(directory.File(name)).c_str(), GENERIC_READ, 0, nullptr,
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
