#include "host/backup_restore.h"

#include "host/transient_holds.h"

namespace wexlor {

bool RestoreBackup(FileSystem& files, const Text& backup, const Text& target) {
  if (RetryWhileHeld(files, [&] { return files.Move(backup, target); }) == FileError::kNone) return true;
  // Failing when the name is taken keeps whatever stands there now.
  if (files.Copy(backup, target) != FileError::kNone) return false;
  // A backup that cannot be removed yet is a second copy, not a loss.
  files.Delete(backup);
  return true;
}

}  // namespace wexlor
