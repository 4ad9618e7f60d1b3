/*
 * Checks Win32HostServices::WriteProfileEntry against real files in scratch directories. Each test
 * places any starting file with PutFile, calls the host, then reads the result back through the
 * plain Win32 helpers, so the check does not go through the code under test. The cases cover
 * setting, replacing and removing one entry, a missing file, kept file attributes, a doubled
 * backslash and a missing directory.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/wide_text.h"
#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::FileContent;
using test::FileExists;
using test::PutFile;
using test::SameBytes;
using test::ScratchDirectory;

// One row of the first test: the starting content, or nullopt to start with no file at all, and
// the exact bytes the file must hold afterwards.
struct ProfileCase {
  const char* label;
  std::optional<Bytes> original;  // nullopt: no file yet
  std::optional<Text> value;      // nullopt: remove the entry
  Bytes expected;
};

TEST(WriteProfileEntry, SetsReplacesAndRemovesOneEntry) {
  const ProfileCase cases[] = {
      {"set in a missing file", std::nullopt, "akamai", "[Feature]\r\nCdnOverride=akamai\r\n"},
      {"replace", "[Feature]\r\nCdnOverride=akamai\r\n", "lvlt",
       "[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"remove keeps the section line", "[Feature]\r\nCdnOverride=akamai\r\n", std::nullopt,
       "[Feature]\r\n"},
      {"remove keeps the other entries", "[Feature]\r\nA=1\r\nCdnOverride=akamai\r\nB=2\r\n",
       std::nullopt, "[Feature]\r\nA=1\r\nB=2\r\n"},
      {"set keeps the other sections",
       "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=akamai\r\n[Connection]\r\n"
       "EnvironmentName=production\r\n",
       "lvlt",
       "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=lvlt\r\n[Connection]\r\n"
       "EnvironmentName=production\r\n"},
      {"set adds the section to a file without it", "[Bootstrap]\r\nEnableUpdating=true\r\n",
       "akamai", "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=akamai\r\n"},
  };
  // One host serves every row, but each row gets its own ScratchDirectory, so no file carries over
  // from one row to the next.
  Win32HostServices host;
  for (const ProfileCase& c : cases) {
    const ScratchDirectory directory;
    const std::string path = directory.File("EACore.ini");
    if (c.original) PutFile(path, *c.original);

    EXPECT_TRUE(host.WriteProfileEntry(path, "Feature", "CdnOverride", c.value)) << c.label;
    EXPECT_TRUE(SameBytes(FileContent(path), c.expected)) << c.label;
    // Names() lists the whole directory, so a temporary or backup file left beside the profile
    // fails the row, not only wrong content.
    EXPECT_EQ(directory.Names(), std::vector<std::string>{"EACore.ini"}) << c.label << ": nothing else is left";
  }
}

TEST(WriteProfileEntry, RemovingFromAMissingFileCreatesNoFile) {
  const ScratchDirectory directory;
  // Removing an absent entry from an absent file still reports success, and the check below
  // requires that not even an empty file is created.
  EXPECT_TRUE(Win32HostServices().WriteProfileEntry(directory.File("EACore.ini"), "Feature", "CdnOverride",
                                                    std::nullopt));
  EXPECT_TRUE(directory.Names().empty());
}

TEST(WriteProfileEntry, KeepsTheFilesAttributes) {
  const ScratchDirectory directory;
  const std::string path = directory.File("EACore.ini");
  PutFile(path, "[Feature]\r\nCdnOverride=lvlt\r\n");
  SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  ASSERT_TRUE(Win32HostServices().WriteProfileEntry(path, "Feature", "CdnOverride", Text("akamai")));
  // The result is masked with the same two flags, so other attributes the system adds do not
  // affect the comparison.
  EXPECT_EQ(GetFileAttributesW(WideFromUtf8(path).c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

// The directory read from the registry ends in a backslash and the file name
// is appended with another one.
TEST(WriteProfileEntry, AcceptsADoubledBackslashBeforeTheFileName) {
  const ScratchDirectory directory;
  EXPECT_TRUE(Win32HostServices().WriteProfileEntry(directory.Path() + "\\\\EACore.ini", "Feature",
                                                    "CdnOverride", Text("akamai")));
  EXPECT_EQ(FileContent(directory.File("EACore.ini")), "[Feature]\r\nCdnOverride=akamai\r\n");
}

TEST(WriteProfileEntry, FailsWhenTheDirectoryDoesNotExist) {
  const ScratchDirectory directory;
  // The Origin subdirectory is never created, so the call must fail without creating the file or
  // its directory.
  const std::string path = directory.File("Origin\\EACore.ini");
  EXPECT_FALSE(
      Win32HostServices().WriteProfileEntry(path, "Feature", "CdnOverride", Text("akamai")));
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace wexlor
