/*
 * Requests DLL search from the system directory only, through a function looked up at run time,
 * and falls back to a narrower restriction when that function is missing or fails.
 */
#include "app/dll_search_path.h"

#include <windows.h>

#include "app/system_function.h"

namespace wexlor {

void RestrictDllSearchToSystemDirectory() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const auto setDefaultDllDirectories =
      SystemFunction<SetDefaultDllDirectoriesFunction>(L"kernel32.dll", "SetDefaultDllDirectories");
  // A null pointer means this Windows lacks the function; a FALSE return from the call also falls
  // through to the fallback.
  if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  SetDllDirectoryW(L"");
}

}  // namespace wexlor
