#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

// Drives a running Wexlor from another process, the way a user would: finds
// its window and controls, clicks, reads and dismisses its message boxes.
// Texts and paths are UTF-8 and cross to the system in UTF-16, so what is
// read is what the screen shows, whatever the system's ANSI code page.
namespace wexlor::e2e {

using namespace std::chrono_literals;

// A started process; the handle is closed, and a still running process killed,
// when this goes out of scope.
class Process {
 public:
  Process() = default;
  explicit Process(PROCESS_INFORMATION info);
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  ~Process();

  DWORD Id() const { return id_; }
  bool Started() const { return handle_ != nullptr; }
  // The exit code once the process has ended within the time-out.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout) const;
  // True once the program waits for input with nothing left to do: its
  // windows are drawn.
  bool WaitUntilIdle(std::chrono::milliseconds timeout) const;

 private:
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// Starts `program` with the current environment plus `environment` overrides.
Process Launch(const std::string& program, const std::map<std::string, std::string>& environment);

// The directory that holds this test program; wexlor.exe is built beside it.
std::string ProgramDirectory();

// The wexlor.exe to drive: the one named by WEXLOR_EXE (the test command names
// the one taken out of the package), otherwise the one beside this program.
std::string WexlorExecutable();

// The registry as the client leaves it: `command` (UTF-8) as the default value
// of the open command it registers for the "origin" URL class, written in
// UTF-16 so that the test does not lean on the conversion the program relies
// on. False when the key cannot be made.
bool SetOriginOpenCommand(const std::string& command);
// Removes the client's URL class with everything under it.
void RemoveOriginClass();

HWND WaitForWindow(DWORD processId, const std::string& title, std::chrono::milliseconds timeout);
// The first child control whose text is `text`.
HWND FindControl(HWND window, const std::string& text);
HWND FindControl(HWND window, const std::wstring& text);
bool IsChecked(HWND control);
std::string WindowText(HWND window);
std::wstring WideWindowText(HWND window);
std::string ClassName(HWND window);
RECT RectInParentClient(HWND control);

// Presses and releases each key in turn, as the keyboard would: the keys go to
// whichever window has the focus.
bool TypeKeys(std::initializer_list<WORD> keys);
// True once `control` has the keyboard focus of its thread, within the time-out.
bool WaitForKeyboardFocus(HWND control, std::chrono::milliseconds timeout);

struct MessageBoxSeen {
  HWND handle = nullptr;
  std::string title;
  std::string text;
  std::wstring wideTitle;
  std::wstring wideText;
};

// The first message box (dialog class "#32770") the process shows within the time-out.
std::optional<MessageBoxSeen> WaitForMessageBox(DWORD processId, std::chrono::milliseconds timeout);
void Dismiss(const MessageBoxSeen& box);

// Writes what the screen shows of the window to a 24-bit BMP file.
bool SaveWindowBitmap(HWND window, const std::string& path);

// Bytes of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// A path for the standard library's file functions, which read a narrow path
// in the ANSI code page.
std::filesystem::path PathFromUtf8(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace wexlor::e2e
