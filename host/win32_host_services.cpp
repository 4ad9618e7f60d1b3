#include "host/win32_host_services.h"

#include <windows.h>

#include <cstdlib>

#include "host/wide_text.h"
#include "host/win32_handle.h"
#include "xml/code_page.h"

namespace wexlor {

Text Win32HostServices::ReadEnvironmentVariable(const Text& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? Text() : Text(value);
}

void Win32HostServices::ShowMessage(const Text& text, const Text& title, const Text& systemText) {
  const std::wstring wideText = ToWide(text, kGbkCodePage) + ToWide(systemText, CP_ACP);
  MessageBoxW(nullptr, wideText.c_str(), ToWide(title, kGbkCodePage).c_str(), MB_OK | MB_TASKMODAL);
}

Text Win32HostServices::ReadWindowsDirectory() {
  const UINT size = GetWindowsDirectoryA(nullptr, 0);
  if (size == 0) return Text();
  Text directory(size, '\0');
  const UINT length = GetWindowsDirectoryA(directory.data(), size);
  if (length == 0 || length >= size) return Text();
  directory.resize(length);
  return directory;
}

bool Win32HostServices::RunCommandLine(const Text& applicationPath, const Text& commandLine,
                                       bool wait, int showMode) {
  // CreateProcessA may write into the command line it is given.
  Text writableCommandLine = commandLine;
  STARTUPINFOA startup{};
  startup.cb = static_cast<DWORD>(sizeof startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showMode);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(applicationPath.c_str(), writableCommandLine.data(), nullptr, nullptr, FALSE,
                      0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  const Win32Handle processHandle(process.hProcess);
  const Win32Handle threadHandle(process.hThread);
  if (wait) {
    WaitForSingleObject(processHandle.Get(), INFINITE);
  } else {
    WaitForInputIdle(processHandle.Get(), 1000);
  }
  return true;
}

void Win32HostServices::EndProgram(unsigned exitCode) { ExitProcess(exitCode); }

}  // namespace wexlor
