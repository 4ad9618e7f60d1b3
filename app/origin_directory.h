#pragma once

#include "host/host_services.h"

namespace wexlor {

// The client's install directory with its trailing backslash, taken from the
// command line it registers for the "origin" URL class; empty when unknown.
Text GetOriginDirectory(HostServices& host);

}  // namespace wexlor
