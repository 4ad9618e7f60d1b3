#include <windows.h>

#include "host/backup_restore.h"

#include "host/win32_handle.h"

namespace wexlor {
namespace {

bool ReachesTheDisk(const std::wstring& path) {
  const Win32Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.IsValid() && FlushFileBuffers(file.Get());
}

}  // namespace

bool RestoreBackup(const std::wstring& backup, const std::wstring& target) {
  if (MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  // Failing when the name is taken keeps whatever stands there now.
  if (!CopyFileW(backup.c_str(), target.c_str(), TRUE)) return false;
  // The backup goes only once its copy is on the disk; one that cannot be
  // removed yet is a second copy, not a loss.
  if (ReachesTheDisk(target)) DeleteFileW(backup.c_str());
  return true;
}

}  // namespace wexlor
