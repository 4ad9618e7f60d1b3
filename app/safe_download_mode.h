#pragma once

#include "app/selection.h"
#include "host/host_services.h"

namespace wexlor {

// Sets the client's safe download mode in ProgramData\Origin\local.xml from the
// selected mode button, and reports success, an unreadable file, or a setting
// found but not written.
void UpdateSafeDownloadMode(HostServices& host, const Selection& selection);

}  // namespace wexlor
