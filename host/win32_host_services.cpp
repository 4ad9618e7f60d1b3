#include "host/win32_host_services.h"

#include <windows.h>

#include "host/wide_text.h"
#include "host/win32_handle.h"

namespace wexlor {
namespace {

// A value that keeps outgrowing the buffer sized for it is given up after
// this many tries.
constexpr int kSizeAttempts = 8;

// Reads a text from a call that, like GetEnvironmentVariableW, gives the
// text's length when it fits the buffer and the size it needs, terminating
// zero included, when it does not; 0 on failure or for an empty text.
template <typename Call>
Text ReadSystemText(Call call) {
  DWORD size = call(nullptr, 0);
  for (int attempt = 0; attempt < kSizeAttempts && size > 0; ++attempt) {
    std::wstring text(size, L'\0');
    const DWORD length = call(text.data(), size);
    if (length < size) {
      text.resize(length);
      return Utf8FromWide(text);
    }
    size = length;  // it grew in between
  }
  return Text();
}

}  // namespace

// Read from the process environment block in UTF-16: the C library's narrow
// copy holds the value in the ANSI code page, where a folder name outside it
// has already turned into question marks.
Text Win32HostServices::ReadEnvironmentVariable(const Text& name) {
  const std::wstring wideName = WideFromUtf8(name);
  return ReadSystemText(
      [&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wideName.c_str(), buffer, size); });
}

void Win32HostServices::ShowMessage(const Text& text, const Text& title) {
  MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(), MB_OK | MB_TASKMODAL);
}

unsigned Win32HostServices::AnsiCodePage() { return GetACP(); }

Text Win32HostServices::ReadWindowsDirectory() {
  return ReadSystemText([](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); });
}

bool Win32HostServices::RunCommandLine(const Text& applicationPath, const Text& commandLine,
                                       bool wait, int showMode) {
  // CreateProcessW may write into the command line it is given.
  std::wstring writableCommandLine = WideFromUtf8(commandLine);
  STARTUPINFOW startup{};
  startup.cb = static_cast<DWORD>(sizeof startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showMode);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(WideFromUtf8(applicationPath).c_str(), writableCommandLine.data(), nullptr, nullptr,
                      FALSE, 0, nullptr, nullptr, &startup, &process)) {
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
