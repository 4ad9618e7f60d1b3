/*
 * Tests SetProfileEntryInFile against MemoryFileSystem: setting, removing and creating an entry,
 * and a profile the client holds. Setting wraps each case in a ReplacementScenario whose action
 * runs the call on the FileSystem it is given, and each scenario is passed to SweepFaults. A
 * second test leaves little free space and checks that the call reports success only when the edit
 * fits, leaving every file as it was otherwise.
 */
#include <gtest/gtest.h>

#include "fault_sweep.h"
#include "host/profile_write.h"
#include "memory_file_system.h"
#include "replacement_outcome.h"

namespace wexlor {
namespace {

using test::DirectoryFiles;
using test::Hold;
using test::MemoryFileSystem;
using test::ReplacementScenario;

constexpr char kDirectory[] = "D:\\Games\\Origin";
constexpr char kTarget[] = "EACore.ini";
// The directory read from the registry ends in a backslash and the file name
// is appended with another one.
constexpr char kTargetPath[] = "D:\\Games\\Origin\\\\EACore.ini";

// It reads and writes, shares read and write, never lets go and never shares remove, so replacing
// or deleting the profile is refused while writing it in place is not.
constexpr Hold kClientForGood{{true, true, false}, {true, true, false}, std::nullopt};

MemoryFileSystem WithProfile(const std::optional<Bytes>& content) {
  MemoryFileSystem files;
  files.AddDirectory(kDirectory);
  // A second file in the directory, so every comparison of the directory's contents includes it.
  files.AddFile("D:\\Games\\Origin\\Origin.exe", "MZ");
  // The file is added with single separators; Normalized lets kTargetPath, with its doubled one,
  // find it.
  if (content) files.AddFile("D:\\Games\\Origin\\EACore.ini", *content);
  return files;
}

MemoryFileSystem HeldByTheClient(const Bytes& content) {
  MemoryFileSystem files = WithProfile(content);
  files.HoldFile(kTargetPath, kClientForGood);
  return files;
}

ReplacementScenario Setting(std::string label, MemoryFileSystem start, std::optional<Text> value, Bytes expected) {
  return {std::move(label), std::move(start), kDirectory, kTarget, std::move(expected),
          [value](FileSystem& files) {
            return SetProfileEntryInFile(files, kTargetPath, "Feature", "CdnOverride", value);
          }};
}

TEST(SetProfileEntryInFile, LeavesTheOldOrTheNewProfileWhateverStepFails) {
  const Bytes profile = "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=lvlt\r\nKeep=1\r\n";
  const ReplacementScenario scenarios[] = {
      Setting("a value set", WithProfile(profile), "akamai",
              "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=akamai\r\nKeep=1\r\n"),
      Setting("a value removed", WithProfile(profile), std::nullopt,
              "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nKeep=1\r\n"),
      Setting("a missing profile created", WithProfile(std::nullopt), "akamai",
              "[Feature]\r\nCdnOverride=akamai\r\n"),
      Setting("a profile the client holds, written in place", HeldByTheClient(profile), "akamai",
              "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=akamai\r\nKeep=1\r\n"),
  };
  for (const ReplacementScenario& scenario : scenarios) test::SweepFaults(scenario);
}

// The system's own profile write cut the file short on a full disk and
// reported success.
TEST(SetProfileEntryInFile, LeavesTheProfileAsItWasOnAFullDisk) {
  const Bytes profile = "[Feature]\r\nCdnOverride=lvlt\r\n";
  const Bytes edited = "[Feature]\r\nCdnOverride=akamai\r\n";
  struct Case {
    const char* label;
    std::size_t freeSpace;
    bool done;
  } const cases[] = {
      {"a full disk", 0, false},
      {"room for half", edited.size() / 2, false},
      {"room for all but a byte", edited.size() - 1, false},
      {"room for all", edited.size(), true},
  };
  // Every case runs with the profile free and with it held, so the full disk is met both with and
  // without the client's hold.
  for (const bool held : {false, true}) {
    for (const Case& c : cases) {
      MemoryFileSystem files = held ? HeldByTheClient(profile) : WithProfile(profile);
      files.LeaveFreeSpace(c.freeSpace);
      // Taken after LeaveFreeSpace and before the call, so a failure must leave every file as it
      // was, and success may change only the profile.
      DirectoryFiles expected = files.FilesIn(kDirectory);
      if (c.done) expected[kTarget] = edited;
      const std::string label = std::string(c.label) + (held ? ", the client holding the file" : "");

      EXPECT_EQ(SetProfileEntryInFile(files, kTargetPath, "Feature", "CdnOverride", Text("akamai")), c.done)
          << label;
      EXPECT_EQ(files.FilesIn(kDirectory), expected) << label;
    }
  }
}

}  // namespace
}  // namespace wexlor
