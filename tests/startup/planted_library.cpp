// A DLL that someone placed beside the program under a name the program or
// Windows might load; it only has to be found.
extern "C" __declspec(dllexport) int WexlorPlantedLibrary() {
  return 1;
}
