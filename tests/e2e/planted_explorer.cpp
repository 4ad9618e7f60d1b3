// Stands in for a program that someone placed beside wexlor.exe under the
// name of a system program: when started, it leaves a file beside itself,
// named after itself with ".ran" appended, that holds its command line.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string mark = std::string(path, length) + ".ran";
  const HANDLE file = CreateFileA(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const std::string commandLine = GetCommandLineA();
  DWORD written = 0;
  WriteFile(file, commandLine.data(), static_cast<DWORD>(commandLine.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
