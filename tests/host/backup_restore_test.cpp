#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/backup_restore.h"
#include "host/win32_file_system.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::ContentOf;
using test::DirectoryContent;
using test::PutFile;
using test::ScratchDirectory;

constexpr const char* kBackupName = "q7f0c2kd1m";
constexpr const char* kTargetName = "EACore.ini";
constexpr const char* kOriginal = "[Feature]\r\nCdnOverride=lvlt\r\n";

// The backup is what is left of the file after a swap that failed half-way.
// Whatever happens, its content must still be there under one of the names.
TEST(RestoreBackup, PutsTheOriginalBackUnderItsNameOrKeepsTheBackup) {
  struct Case {
    const char* label;
    // Sharing of another program's handle that reads the backup, as a virus
    // scanner may right after it appeared; nullopt: nobody holds it.
    std::optional<DWORD> backupHolderSharing;
    // What meanwhile took the target's name; nullptr: nothing.
    const char* standingAtTarget;
    bool restored;
    DirectoryContent after;
  } const cases[] = {
      {"a free name", std::nullopt, nullptr, true, {{kTargetName, kOriginal}}},
      // A rename is refused, a copy is not; the backup stays as long as the
      // holder keeps it from being removed.
      {"a backup that cannot be renamed", FILE_SHARE_READ, nullptr, true,
       {{kTargetName, kOriginal}, {kBackupName, kOriginal}}},
      {"a backup that cannot even be read", 0, nullptr, false, {{kBackupName, kOriginal}}},
      {"a name taken meanwhile", std::nullopt, "[Feature]\r\n", false,
       {{kTargetName, "[Feature]\r\n"}, {kBackupName, kOriginal}}},
  };
  for (const Case& c : cases) {
    const ScratchDirectory directory;
    PutFile(directory.File(kBackupName), kOriginal);
    if (c.standingAtTarget) PutFile(directory.File(kTargetName), c.standingAtTarget);
    {
      std::optional<test::HeldOpen> holder;
      if (c.backupHolderSharing) {
        holder.emplace(directory.File(kBackupName), GENERIC_READ, *c.backupHolderSharing);
      }
      Win32FileSystem files;
      EXPECT_EQ(RestoreBackup(files, directory.File(kBackupName), directory.File(kTargetName)), c.restored)
          << c.label;
    }
    EXPECT_EQ(ContentOf(directory.Path()), c.after) << c.label;
  }
}

}  // namespace
}  // namespace wexlor
