/*
 * Checks the behaviour of the in-memory file system that the replacement tests rely on: what a
 * power loss keeps, that a held target or replacement blocks Replace without changing any file,
 * and how writes act as the disk fills. Each case builds a fresh MemoryFileSystem, runs the
 * operations, and compares FilesIn of the directory with the expected map.
 */
#include <gtest/gtest.h>

#include "memory_file_system.h"

namespace wexlor {
namespace {

using test::MemoryFileSystem;

constexpr char kDirectory[] = "C:\\Origin";

// The tests of the replacement find a dropped flush only if written bytes
// are lost with the power until they are flushed, while names are not.
TEST(MemoryFileSystem, LosesWhatWasNotFlushedWithThePower) {
  struct Case {
    const char* label;
    bool flushed;
    Bytes afterPowerLoss;
  } const cases[] = {
      {"flushed", true, "new"},
      {"not flushed", false, ""},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.AddDirectory(kDirectory);
    files.AddFile("C:\\Origin\\a.ini", "old");
    // The three written bytes stay only in the cache unless the case flushes them.
    const OpenedFile file = files.CreateNew("C:\\Origin\\~0000.new", 0);
    ASSERT_TRUE(file.handle) << c.label;
    ASSERT_EQ(files.Write(*file.handle, "new").written, 3u) << c.label;
    if (c.flushed) {
      ASSERT_EQ(files.Flush(*file.handle), FileError::kNone) << c.label;
    }
    ASSERT_EQ(files.Close(*file.handle), FileError::kNone) << c.label;
    // Replace moves names at once. After the power loss a.ini still names the replacement's file
    // and the old bytes sit under the backup name; only the unflushed bytes go, leaving a.ini
    // empty.
    ASSERT_EQ(files.Replace("C:\\Origin\\a.ini", "C:\\Origin\\~0000.new", "C:\\Origin\\~0000.old"), FileError::kNone)
        << c.label;
    EXPECT_EQ(files.FilesIn(kDirectory), (std::map<Text, Bytes>{{"a.ini", "new"}, {"~0000.old", "old"}})) << c.label;

    files.LosePower();
    EXPECT_EQ(files.FilesIn(kDirectory), (std::map<Text, Bytes>{{"a.ini", c.afterPowerLoss}, {"~0000.old", "old"}}))
        << c.label;
  }
}

// As the system's replacement documents it: a target that cannot be moved
// away, or a replacement that cannot be opened, changes nothing.
TEST(MemoryFileSystem, ReplacesNothingWhileEitherFileIsHeld) {
  struct Case {
    const char* label;
    const char* heldPath;
    FileError error;
  } const cases[] = {
      {"the target", "C:\\Origin\\a.ini", FileError::kReplacedNotRemoved},
      {"the replacement", "C:\\Origin\\~0000.new", FileError::kSharingViolation},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.AddDirectory(kDirectory);
    files.AddFile("C:\\Origin\\a.ini", "old");
    files.AddFile("C:\\Origin\\~0000.new", "new");
    // The hold reads and shares read and write but not remove, so moving the target away and
    // opening the replacement while sharing nothing both fail.
    files.HoldFile(c.heldPath, {{true, false, false}, {true, true, false}, std::nullopt});
    EXPECT_EQ(files.Replace("C:\\Origin\\a.ini", "C:\\Origin\\~0000.new", "C:\\Origin\\~0000.old"), c.error)
        << c.label;
    EXPECT_EQ(files.FilesIn(kDirectory), (std::map<Text, Bytes>{{"a.ini", "old"}, {"~0000.new", "new"}})) << c.label;
  }
}

TEST(MemoryFileSystem, FillsUpWithWritesThatComeUpShortThenFail) {
  MemoryFileSystem files;
  files.AddDirectory(kDirectory);
  files.LeaveFreeSpace(4);
  const OpenedFile file = files.CreateNew("C:\\Origin\\a.ini", 0);
  ASSERT_TRUE(file.handle);
  // The seven-byte write stores the four bytes that fit and reports no error; the next write finds
  // no room left.
  const WriteResult first = files.Write(*file.handle, "content");
  EXPECT_EQ(first.written, 4u);
  EXPECT_EQ(first.error, FileError::kNone);
  const WriteResult second = files.Write(*file.handle, "ent");
  EXPECT_EQ(second.written, 0u);
  EXPECT_EQ(second.error, FileError::kDiskFull);
  // Close releases the handle; its result is not checked here.
  files.Close(*file.handle);
}

}  // namespace
}  // namespace wexlor
