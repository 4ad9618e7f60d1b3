#pragma once

#include "app/selection.h"
#include "host/host_services.h"

namespace wexlor {

// Apply: the safe download mode first, then the CDN, always both in this order.
void OnApplyClicked(HostServices& host, const Selection& selection);

// About: opens the project's web page; a failed launch shows nothing.
void OnAboutClicked(HostServices& host);

}  // namespace wexlor
