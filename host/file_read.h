#pragma once

#include "host/file_system.h"

namespace wexlor {

// The whole file, an empty one included, read again while another program
// holds it for a moment; the error says why there is none.
FileContent ReadWholeFile(FileSystem& files, const Text& path, SharedWith sharing);

}  // namespace wexlor
