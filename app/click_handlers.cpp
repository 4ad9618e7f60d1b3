#include "app/click_handlers.h"

#include "app/cdn_override.h"
#include "app/safe_download_mode.h"

namespace wexlor {

void OnApplyClicked(HostServices& host, const Selection& selection) {
  UpdateSafeDownloadMode(host, selection);
  ApplyCdnOverride(host, selection);
}

void OnAboutClicked(HostServices& host) {
  host.RunCommandLine(Text("explorer.exe ") + WEXLOR_ABOUT_URL, false, kShowNormal);
}

}  // namespace wexlor
