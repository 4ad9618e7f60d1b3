#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/file_read.h"
#include "host/file_replacement.h"
#include "host/profile_write.h"
#include "memory_file_system.h"
#include "replacement_outcome.h"

namespace wexlor {
namespace {

using test::DirectoryFiles;
using test::FileAccess;
using test::Hold;
using test::MemoryFileSystem;

constexpr char kDirectory[] = "C:\\Origin";
constexpr char kTarget[] = "EACore.ini";
constexpr char kTargetPath[] = "C:\\Origin\\EACore.ini";
constexpr char kOldContent[] = "[Feature]\r\nCdnOverride=lvlt\r\n";
constexpr char kNewContent[] = "[Feature]\r\nCdnOverride=akamai\r\n";

// Who holds a file open, and how.
constexpr FileAccess kNothing{false, false, false};
constexpr FileAccess kReading{true, false, false};
constexpr FileAccess kReadingAndWriting{true, true, false};

enum class HeldFile {
  kTarget,
  // Each file written beside the target, from the moment it is closed, as a
  // virus scanner opens a file that has just changed.
  kEachWrittenFile,
};

enum class Outcome {
  kDone,
  kRefused,
  kNotMet,  // the hold is never in the way of this operation
};

struct HoldCase {
  std::string label;
  HeldFile held;
  Hold hold;
  Outcome read;     // local.xml read, shared with readers only
  Outcome replace;  // local.xml replaced, never in place
  Outcome profile;  // EACore.ini edited, in place where the client holds it
};

// The program pauses about a tenth of a second between attempts and tries
// ten times: a hold is outlasted when it ends within nine pauses.
constexpr int kOutlasted = 9;
constexpr int kTooLong = 10;

std::vector<HoldCase> HoldCases() {
  const struct {
    const char* label;
    HeldFile held;
    FileAccess access;
    FileAccess sharing;
    Outcome read, replace, profile;            // while the hold lasts too long
    std::optional<Outcome> profileAfterTenPauses;  // when it differs from a hold for good
  } holders[] = {
      {"a program that shares nothing", HeldFile::kTarget, kReadingAndWriting, kNothing, Outcome::kRefused,
       Outcome::kRefused, Outcome::kRefused, std::nullopt},
      // The profile goes to a write in place, which outlasts a hold of ten
      // pauses after the swap has used up nine.
      {"a scanner that lets others read", HeldFile::kTarget, kReading, kReading, Outcome::kNotMet,
       Outcome::kRefused, Outcome::kRefused, Outcome::kDone},
      {"a client that lets others read and write", HeldFile::kTarget, kReadingAndWriting, kReadingAndWriting,
       Outcome::kRefused, Outcome::kRefused, Outcome::kDone, std::nullopt},
      // Not the target: no write in place.
      {"a scanner on the new file", HeldFile::kEachWrittenFile, kReading, kReading, Outcome::kNotMet,
       Outcome::kRefused, Outcome::kRefused, std::nullopt},
  };
  std::vector<HoldCase> cases;
  for (const auto& holder : holders) {
    const auto shortly = [&](Outcome outcome) { return outcome == Outcome::kNotMet ? outcome : Outcome::kDone; };
    for (const int pauses : {1, kOutlasted}) {
      cases.push_back({std::string(holder.label) + " for " + std::to_string(pauses) + " pauses", holder.held,
                       {holder.access, holder.sharing, pauses}, shortly(holder.read), shortly(holder.replace),
                       shortly(holder.profile)});
    }
    cases.push_back({std::string(holder.label) + " for " + std::to_string(kTooLong) + " pauses", holder.held,
                     {holder.access, holder.sharing, kTooLong}, holder.read, holder.replace,
                     holder.profileAfterTenPauses.value_or(holder.profile)});
    cases.push_back({std::string(holder.label) + " for good", holder.held, {holder.access, holder.sharing, {}},
                     holder.read, holder.replace, holder.profile});
  }
  return cases;
}

MemoryFileSystem Held(const HoldCase& c) {
  MemoryFileSystem files;
  files.AddDirectory(kDirectory);
  files.AddFile(kTargetPath, kOldContent);
  if (c.held == HeldFile::kTarget) {
    files.HoldFile(kTargetPath, c.hold);
  } else {
    files.HoldEachWrittenFileOnClose(c.hold);
  }
  return files;
}

void ExpectReplacement(const HoldCase& c, const char* operation, Outcome expected,
                       bool (*replace)(FileSystem& files)) {
  if (expected == Outcome::kNotMet) return;
  MemoryFileSystem files = Held(c);
  const DirectoryFiles before = files.FilesIn(kDirectory);
  const bool done = replace(files);
  EXPECT_EQ(done, expected == Outcome::kDone) << operation << ", " << c.label;
  EXPECT_TRUE(test::OldOrNewInFull(before, files.FilesIn(kDirectory), kTarget, kNewContent, done))
      << operation << ", " << c.label;
  // A hold that ends leaves nothing behind.
  if (c.hold.pauses) {
    EXPECT_EQ(files.FilesIn(kDirectory).size(), 1u) << operation << ", " << c.label;
  }
}

// A virus scanner, the search indexer or the client holds a file for a
// moment right after it changed: a hold of a few pauses is outlasted, a
// longer one fails the operation and leaves the file as it was.
TEST(HeldFiles, AreWaitedForAboutASecond) {
  for (const HoldCase& c : HoldCases()) {
    if (c.read != Outcome::kNotMet) {
      MemoryFileSystem files = Held(c);
      const FileContent read = ReadWholeFile(files, kTargetPath, SharedWith::Readers);
      EXPECT_EQ(read.bytes, c.read == Outcome::kDone ? std::optional<Bytes>(kOldContent) : std::nullopt)
          << "read, " << c.label;
    }
    ExpectReplacement(c, "replace", c.replace, [](FileSystem& files) {
      return ReplaceFileContent(files, kTargetPath, kNewContent, InPlaceWrite::kNever);
    });
    ExpectReplacement(c, "profile", c.profile, [](FileSystem& files) {
      return SetProfileEntryInFile(files, kTargetPath, "Feature", "CdnOverride", Text("akamai"));
    });
  }
}

}  // namespace
}  // namespace wexlor
