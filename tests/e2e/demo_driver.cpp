// Shows a newcomer the tool at work without a display: starts wexlor.exe,
// saves a picture of its window, clicks Apply with the initial selection,
// prints every message it shows and closes it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "expected_texts.h"
#include "window_driver.h"

int main(int argc, char** argv) {
  using namespace wexlor::e2e;
  Process process = Launch(WexlorExecutable(), {});
  HWND window = WaitForWindow(process.Id(), wexlor::expected::kWindowTitle, 20s);
  if (!window) {
    std::fputs("wexlor.exe did not show its window\n", stderr);
    return 1;
  }
  if (argc > 1 && SaveWindowBitmap(window, argv[1])) std::printf("Window picture: %s\n", argv[1]);

  std::puts("Clicking Apply with the initial selection (Akamai, safe download mode off).");
  PostMessageW(FindControl(window, wexlor::expected::kApplyButton), BM_CLICK, 0, 0);
  while (std::optional<MessageBoxSeen> box = WaitForMessageBox(process.Id(), 3s)) {
    std::printf("Message [%s]:\n%s\n\n", box->title.c_str(), box->text.c_str());
    Dismiss(*box);
  }
  if (IsWindow(window)) PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  const std::optional<DWORD> exitCode = process.WaitForExit(20s);
  std::printf("wexlor.exe ended with exit code %s\n", exitCode ? std::to_string(*exitCode).c_str() : "(still running)");
  return exitCode == 0u ? 0 : 1;
}
