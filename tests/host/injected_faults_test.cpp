#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "faulty_file_system.h"
#include "host/win32_file_system.h"
#include "host/win32_host_services.h"
#include "host_test_support.h"
#include "replacement_outcome.h"

namespace wexlor {
namespace {

using test::ContentOf;
using test::Fault;
using test::FaultyFileSystem;
using test::FileCall;
using test::PutFile;
using test::ScratchDirectory;

// One fault for each kind of step, the one that does the most harm there:
// every fault of every call is met over files in memory, where it is fast;
// here the same code meets the system's files.
Fault WorstFaultOf(FileCall call) {
  switch (call) {
    case FileCall::kWrite:
      // What the system's profile write met on a full disk, and never told.
      return {Fault::Kind::kComesUpShort, FileError::kNone};
    case FileCall::kReplace:
      return {Fault::Kind::kReplacesHalfWay, FileError::kReplacementNotMovedAfterBackup};
    case FileCall::kIsHeldAgainstReplacing:
      return {Fault::Kind::kAnswersWrongly, FileError::kNone};
    case FileCall::kFlush:
    case FileCall::kCreateNew:
    case FileCall::kWriteInPlace:
      return {Fault::Kind::kFails, FileError::kDiskFull};
    default:
      return {Fault::Kind::kFails, FileError::kOther};
  }
}

struct Writer {
  const char* name;
  const char* fileName;
  bool (*write)(HostServices& host, const std::string& path);
  std::optional<Bytes> original;  // nullopt: no file yet
  Bytes written;
  // Sharing of the client's handle on the file while it is written; nullopt:
  // nobody holds it.
  std::optional<DWORD> clientSharing;
};

constexpr char kLocalXml[] = "<Settings><Setting value=\"true\"/></Settings>";
constexpr char kNewLocalXml[] = "<Settings><Setting value=\"false\"/></Settings>";
constexpr char kProfile[] = "[Feature]\r\nCdnOverride=lvlt\r\n";
constexpr char kNewProfile[] = "[Feature]\r\nCdnOverride=akamai\r\n";

bool WriteLocalXml(HostServices& host, const std::string& path) { return host.WriteFileBytes(path, kNewLocalXml); }

bool WriteCdnOverride(HostServices& host, const std::string& path) {
  return host.WriteProfileEntry(path, "Feature", "CdnOverride", Text("akamai"));
}

const Writer kWriters[] = {
    {"WriteFileBytes over a file", "local.xml", WriteLocalXml, kLocalXml, kNewLocalXml, std::nullopt},
    {"WriteFileBytes of a new file", "local.xml", WriteLocalXml, std::nullopt, kNewLocalXml, std::nullopt},
    {"WriteProfileEntry over a file", "EACore.ini", WriteCdnOverride, kProfile, kNewProfile, std::nullopt},
    {"WriteProfileEntry of a new file", "EACore.ini", WriteCdnOverride, std::nullopt, kNewProfile, std::nullopt},
    // The swap waits about a second for the client before the write in
    // place, so only the steps of that way meet a fault here.
    {"WriteProfileEntry while the client holds the file", "EACore.ini", WriteCdnOverride, kProfile, kNewProfile,
     FILE_SHARE_READ | FILE_SHARE_WRITE},
};

// A client keeps its profile open to read and write it.
constexpr DWORD kClientAccess = GENERIC_READ | GENERIC_WRITE;

// Runs the writer once in a fresh directory with the fault, if any, and
// checks what it left; the calls it made.
std::vector<FileCall> RunAndCheck(const Writer& writer, const std::optional<test::InjectedFault>& fault) {
  const ScratchDirectory directory;
  PutFile(directory.File("other.txt"), "stays as it is");
  if (writer.original) PutFile(directory.File(writer.fileName), *writer.original);
  const test::DirectoryFiles before = ContentOf(directory.Path());

  Win32FileSystem system;
  FaultyFileSystem faulty(system);
  if (fault) faulty.Inject(*fault);
  bool reported = false;
  {
    std::optional<test::HeldOpen> client;
    if (writer.clientSharing) client.emplace(directory.File(writer.fileName), kClientAccess, *writer.clientSharing);
    Win32HostServices host(faulty);
    reported = writer.write(host, directory.File(writer.fileName));
  }

  std::string label = std::string(writer.name) + ", ";
  if (fault) {
    label += "call " + std::to_string(fault->call) + " (" + test::NameOf(faulty.Calls().at(fault->call)) + ") " +
             test::Describe(fault->fault);
  } else {
    label += "without a fault";
    EXPECT_TRUE(reported) << label;
  }
  EXPECT_TRUE(test::OldOrNewInFull(before, ContentOf(directory.Path()), writer.fileName, writer.written, reported))
      << label;
  return faulty.Calls();
}

TEST(InjectedFaults, LeaveTheOldOrTheNewContentOfRealFiles) {
  for (const Writer& writer : kWriters) {
    const std::vector<FileCall> calls = RunAndCheck(writer, std::nullopt);
    std::set<FileCall> met;
    for (std::size_t call = 0; call < calls.size(); ++call) {
      if (calls[call] == FileCall::kPause || !met.insert(calls[call]).second) continue;
      if (writer.clientSharing && calls[call] != FileCall::kIsHeldAgainstReplacing &&
          calls[call] != FileCall::kWriteInPlace) {
        continue;
      }
      RunAndCheck(writer, test::InjectedFault{call, WorstFaultOf(calls[call])});
    }
  }
}

}  // namespace
}  // namespace wexlor
