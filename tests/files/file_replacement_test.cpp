#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "fault_sweep.h"
#include "host/file_replacement.h"
#include "memory_file_system.h"
#include "replacement_outcome.h"

namespace wexlor {
namespace {

using test::DirectoryFiles;
using test::FileAccess;
using test::Hold;
using test::MemoryFileSystem;
using test::ReplacementScenario;

constexpr char kDirectory[] = "C:\\ProgramData\\Origin";
constexpr char kTarget[] = "local.xml";
constexpr char kTargetPath[] = "C:\\ProgramData\\Origin\\local.xml";
constexpr char kOldContent[] = "<Settings><Setting key=\"EnableDownloaderSafeMode\" value=\"true\"/></Settings>";
constexpr char kNewContent[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?><Settings><Setting type=\"1\" "
                               "value=\"false\" key=\"EnableDownloaderSafeMode\"/></Settings>";

// A client that keeps the file open for reading and writing and lets others
// do the same, but not rename it.
constexpr Hold kClientForGood{{true, true, false}, {true, true, false}, std::nullopt};

MemoryFileSystem Directory() {
  MemoryFileSystem files;
  files.AddDirectory(kDirectory);
  // Files beside the target stay as they are, one of them under a name the
  // replacement could have drawn for its own.
  files.AddFile("C:\\ProgramData\\Origin\\local.xml.bak", "a backup the user made");
  files.AddFile("C:\\ProgramData\\Origin\\~0000.new", "somebody else's");
  return files;
}

MemoryFileSystem WithTarget(const Bytes& content) {
  MemoryFileSystem files = Directory();
  files.AddFile(kTargetPath, content);
  return files;
}

MemoryFileSystem HeldByTheClient() {
  MemoryFileSystem files = WithTarget(kOldContent);
  files.HoldFile(kTargetPath, kClientForGood);
  return files;
}

ReplacementScenario Replacing(std::string label, MemoryFileSystem start, Bytes content, InPlaceWrite inPlace) {
  return {std::move(label), std::move(start), kDirectory, kTarget, content,
          [content, inPlace](FileSystem& files) { return ReplaceFileContent(files, kTargetPath, content, inPlace); }};
}

// Every fault of every step, in each way the replacement can go: the target
// holds its old content or the new one in full, and the result says which.
TEST(ReplaceFileContent, LeavesTheOldOrTheNewContentWhateverStepFails) {
  const ReplacementScenario scenarios[] = {
      Replacing("an existing file", WithTarget(kOldContent), kNewContent, InPlaceWrite::kNever),
      Replacing("an existing file, in place if held", WithTarget(kOldContent), kNewContent,
                InPlaceWrite::kWhenAnotherProgramHoldsTheFile),
      Replacing("a new file", Directory(), kNewContent, InPlaceWrite::kNever),
      Replacing("a new file, in place if held", Directory(), kNewContent,
                InPlaceWrite::kWhenAnotherProgramHoldsTheFile),
      Replacing("an existing file emptied", WithTarget(kOldContent), "", InPlaceWrite::kNever),
      Replacing("an empty file filled", WithTarget(""), kNewContent, InPlaceWrite::kNever),
      Replacing("a file the client holds, written in place", HeldByTheClient(), kNewContent,
                InPlaceWrite::kWhenAnotherProgramHoldsTheFile),
  };
  for (const ReplacementScenario& scenario : scenarios) test::SweepFaults(scenario);
}

// A fault that meets the first call of its kind after the fault before it.
struct FaultInOrder {
  test::FileCall call;
  test::Fault fault;
};

constexpr test::Fault kHalfWay{test::Fault::Kind::kReplacesHalfWay, FileError::kReplacementNotMovedAfterBackup};
constexpr test::Fault kFails{test::Fault::Kind::kFails, FileError::kOther};

// The system's replacement moved the original to the backup name and could
// not move the new file into its place. The original is put back; where it
// cannot be, the new content takes the free name; and where even that fails,
// both stay, each under a name that says what it holds.
TEST(ReplaceFileContent, PutsRightASwapStoppedHalfWay) {
  using test::FileCall;
  struct Case {
    const char* label;
    std::vector<FaultInOrder> faults;
    std::optional<Bytes> target;  // nullopt: the name stays free
    bool reported;
    std::optional<Bytes> leftOld;  // what is left under a ~....old name
    std::optional<Bytes> leftNew;  // under a ~....new name
  } const cases[] = {
      {"the original renamed back", {{FileCall::kReplace, kHalfWay}}, kOldContent, false, {}, {}},
      {"the original copied back",
       {{FileCall::kReplace, kHalfWay}, {FileCall::kMove, kFails}},
       kOldContent, false, {}, {}},
      {"the original copied back, its backup not removed",
       {{FileCall::kReplace, kHalfWay}, {FileCall::kMove, kFails}, {FileCall::kDelete, kFails}},
       kOldContent, false, kOldContent, {}},
      {"the new content in the free name",
       {{FileCall::kReplace, kHalfWay}, {FileCall::kMove, kFails}, {FileCall::kCopy, kFails}},
       kNewContent, true, kOldContent, {}},
      {"both kept",
       {{FileCall::kReplace, kHalfWay}, {FileCall::kMove, kFails}, {FileCall::kCopy, kFails},
        {FileCall::kMove, kFails}},
       std::nullopt, false, kOldContent, kNewContent},
  };
  const auto replace = [](FileSystem& files) {
    return ReplaceFileContent(files, kTargetPath, kNewContent, InPlaceWrite::kWhenAnotherProgramHoldsTheFile);
  };
  for (const Case& c : cases) {
    std::vector<test::InjectedFault> faults;
    for (const FaultInOrder& next : c.faults) {
      MemoryFileSystem files = WithTarget(kOldContent);
      test::FaultyFileSystem faulty(files);
      for (const test::InjectedFault& injected : faults) faulty.Inject(injected);
      replace(faulty);
      const std::vector<FileCall>& calls = faulty.Calls();
      const std::size_t from = faults.empty() ? 0 : faults.back().call + 1;
      const auto call = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), next.call);
      ASSERT_NE(call, calls.end()) << c.label << ": no " << test::NameOf(next.call) << " to fail";
      faults.push_back({static_cast<std::size_t>(call - calls.begin()), next.fault});
    }

    MemoryFileSystem files = WithTarget(kOldContent);
    const DirectoryFiles before = files.FilesIn(kDirectory);
    test::FaultyFileSystem faulty(files);
    for (const test::InjectedFault& injected : faults) faulty.Inject(injected);
    EXPECT_EQ(replace(faulty), c.reported) << c.label;

    DirectoryFiles expected = before;
    expected.erase(kTarget);
    if (c.target) expected[kTarget] = *c.target;
    std::optional<Bytes> leftOld, leftNew;
    for (const auto& [name, content] : files.FilesIn(kDirectory)) {
      if (before.count(name) != 0 || name == kTarget) continue;
      EXPECT_TRUE(test::IsLeftoverName(name)) << c.label << ": " << name;
      (ByteView(name).ends_with(".old") ? leftOld : leftNew) = content;
      expected[name] = content;
    }
    EXPECT_EQ(files.FilesIn(kDirectory), expected) << c.label;
    EXPECT_EQ(leftOld, c.leftOld) << c.label;
    EXPECT_EQ(leftNew, c.leftNew) << c.label;
  }
}

// A full disk takes the new file's bytes before it takes the target's place:
// the write comes up short, then fails.
TEST(ReplaceFileContent, LeavesTheFileAsItWasOnAFullDisk) {
  const Bytes content = kNewContent;
  struct Case {
    const char* label;
    std::size_t freeSpace;
    bool done;
  } const cases[] = {
      {"a full disk", 0, false},
      {"room for half", content.size() / 2, false},
      {"room for all but a byte", content.size() - 1, false},
      {"room for all", content.size(), true},
  };
  for (const InPlaceWrite inPlace : {InPlaceWrite::kNever, InPlaceWrite::kWhenAnotherProgramHoldsTheFile}) {
    for (const bool held : {false, true}) {
      for (const Case& c : cases) {
        MemoryFileSystem files = held ? HeldByTheClient() : WithTarget(kOldContent);
        files.LeaveFreeSpace(c.freeSpace);
        const DirectoryFiles before = files.FilesIn(kDirectory);
        const bool done = ReplaceFileContent(files, kTargetPath, content, inPlace);
        const std::string label = std::string(c.label) + (held ? ", the client holding the file" : "");
        EXPECT_EQ(done, c.done && (!held || inPlace != InPlaceWrite::kNever)) << label;
        EXPECT_TRUE(test::OldOrNewInFull(before, files.FilesIn(kDirectory), kTarget, content, done)) << label;
        // The new file gave its room back: nothing is left beside the target.
        DirectoryFiles expected = before;
        expected[kTarget] = done ? content : Bytes(kOldContent);
        EXPECT_EQ(files.FilesIn(kDirectory), expected) << label;
      }
    }
  }
}

// Refused before a byte is written.
TEST(ReplaceFileContent, RefusesWhatItCannotReplace) {
  struct Case {
    const char* label;
    Text path;
    MemoryFileSystem start;
  } cases[] = {
      {"an empty path", "", WithTarget(kOldContent)},
      {"a read-only file", kTargetPath, [] {
         MemoryFileSystem files = Directory();
         files.AddFile(kTargetPath, kOldContent, true);
         return files;
       }()},
      {"a directory", kDirectory, WithTarget(kOldContent)},
      {"a missing directory", "C:\\ProgramData\\Missing\\local.xml", WithTarget(kOldContent)},
      {"a directory that takes no new files", kTargetPath, [] {
         MemoryFileSystem files = WithTarget(kOldContent);
         files.DenyNewFiles(kDirectory);
         return files;
       }()},
  };
  for (Case& c : cases) {
    const DirectoryFiles before = c.start.FilesIn(kDirectory);
    EXPECT_FALSE(ReplaceFileContent(c.start, c.path, kNewContent, InPlaceWrite::kWhenAnotherProgramHoldsTheFile))
        << c.label;
    EXPECT_EQ(c.start.FilesIn(kDirectory), before) << c.label;
  }
}

}  // namespace
}  // namespace wexlor
