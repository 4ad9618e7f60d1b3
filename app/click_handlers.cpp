#include "app/click_handlers.h"

#include "app/cdn_override.h"
#include "app/safe_download_mode.h"

namespace wexlor {

void OnApplyClicked(HostServices& host, const Selection& selection) {
  UpdateSafeDownloadMode(host, selection);
  ApplyCdnOverride(host, selection);
}

// The program is named with its full path: a bare name would be searched for
// in this program's own folder first, where anyone who can write to a
// download folder could have placed an explorer.exe of their own.
void OnAboutClicked(HostServices& host) {
  const Text windowsDirectory = host.ReadWindowsDirectory();
  if (windowsDirectory.empty()) return;
  host.RunCommandLine(windowsDirectory + "\\explorer.exe", Text("explorer.exe ") + WEXLOR_ABOUT_URL,
                      false, kShowNormal);
}

}  // namespace wexlor
