#include <gtest/gtest.h>
#include <windows.h>

#include "app/dll_search_path.h"

namespace wexlor {
namespace {

// The planted DLL lies beside this test program, as one could lie beside
// wexlor.exe in a download folder. Windows searches the program's folder
// first, so it is found until the search is restricted.
constexpr wchar_t kPlantedLibrary[] = L"wexlor_planted_library.dll";

TEST(DllSearchPath, ADllBesideTheProgramIsNoLongerLoadedByName) {
  HMODULE planted = LoadLibraryW(kPlantedLibrary);
  ASSERT_NE(planted, nullptr) << "the planted DLL is not beside the test program";
  FreeLibrary(planted);

  RestrictDllSearchToSystemDirectory();
  planted = LoadLibraryW(kPlantedLibrary);
  EXPECT_EQ(planted, nullptr) << "the DLL beside the program was loaded";
  if (planted) FreeLibrary(planted);
  // The system's own DLLs still load by name.
  HMODULE system = LoadLibraryW(L"version.dll");
  EXPECT_NE(system, nullptr);
  if (system) FreeLibrary(system);
}

}  // namespace
}  // namespace wexlor
