#pragma once

#include "app/selection.h"
#include "host/host_services.h"

namespace wexlor {

// Writes the CDN choice into the client's EACore.ini and reports the outcome.
// Ends the program when the client's directory cannot be found.
void ApplyCdnOverride(HostServices& host, const Selection& selection);

}  // namespace wexlor
