#pragma once

namespace wexlor {

// Run elevated from a download folder, the program must not load a DLL that
// someone placed beside it or in the current directory. From here on, DLLs
// loaded by name come from the system directory only, where Windows can
// restrict the search that far (Windows 8, and Windows 7 with KB2533623).
// Elsewhere the current directory at least leaves the search; the program's
// own folder stays in it.
void RestrictDllSearchToSystemDirectory();

}  // namespace wexlor
