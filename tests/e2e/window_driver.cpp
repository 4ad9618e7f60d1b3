/*
 * Implements the helpers the end-to-end tests use to drive wexlor.exe from another process:
 * launching it with a UTF-16 environment block, writing the registry open command, finding windows
 * and controls, typing keys, and reading and dismissing message boxes. Waits are built on PollFor,
 * which retries a probe every 20 ms until it yields a true value or the deadline passes. Window
 * and control searches pass a search struct through the LPARAM of EnumWindows or EnumChildWindows
 * and stop at the first match by returning FALSE. Text crosses to the system through the wide API
 * and comes back as UTF-8.
 */
#include "window_driver.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "host/wide_text.h"

namespace wexlor::e2e {
namespace {

// Polls `probe` until it yields a value or the time-out passes.
template <typename Probe>
auto PollFor(std::chrono::milliseconds timeout, Probe probe) -> decltype(probe()) {
  // steady_clock keeps a change of the system clock from stretching or cutting the wait. The probe
  // runs at least once even with a zero time-out, and on time-out the result is a
  // value-initialised probe type: false, nullptr or nullopt. A 500 ms wait makes roughly 25
  // probes.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (auto result = probe()) return result;
    if (std::chrono::steady_clock::now() >= deadline) return {};
    std::this_thread::sleep_for(20ms);
  }
}

// A UTF-16 block, so that a value outside the ANSI code page reaches the
// program as it is.
std::wstring EnvironmentBlock(const std::map<std::string, std::string>& overrides) {
  // Keyed by name, so an override replaces an inherited variable of the same spelling, and the
  // block comes out sorted by name.
  std::map<std::wstring, std::wstring> variables;
  wchar_t* block = GetEnvironmentStringsW();
  // The block is a run of NUL-terminated entries closed by an empty one.
  for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
    const std::wstring text = entry;
    // Starting the search at index 1 keeps the leading '=' in the name, so "=C:=C:\x" gives the
    // name "=C:".
    const std::size_t equals = text.find(L'=', 1);  // "=C:" style entries start with "="
    if (equals != std::wstring::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : overrides) variables[WideFromUtf8(name)] = WideFromUtf8(value);

  std::wstring result;
  for (const auto& [name, value] : variables) {
    result += name + L"=" + value;
    result.push_back(L'\0');
  }
  // The extra NUL, after each entry's own, closes the block with the double terminator
  // CreateProcessW expects.
  result.push_back(L'\0');
  return result;
}

struct WindowSearch {
  DWORD processId;
  std::string className;
  std::string title;
  HWND found = nullptr;
};

// Skips windows of other processes and invisible ones. An empty class name or title matches any.
// Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  if (!search->className.empty() && ClassName(window) != search->className) return TRUE;
  if (!search->title.empty() && WindowText(window) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindTopLevel(DWORD processId, const std::string& className, const std::string& title) {
  WindowSearch search{processId, className, title};
  EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Templated on the string type so the narrow and wide FindControl share one matcher. `read` is
// WindowText or WideWindowText to match.
template <typename String>
struct ControlSearch {
  String text;
  String (*read)(HWND);
  HWND found = nullptr;
};

template <typename String>
BOOL CALLBACK MatchControl(HWND control, LPARAM parameter) {
  auto* search = reinterpret_cast<ControlSearch<String>*>(parameter);
  // Compares the whole text exactly. Because descendants are visited in enumeration order, the
  // first matching control wins.
  if (search->read(control) != search->text) return TRUE;
  search->found = control;
  return FALSE;
}

template <typename String>
HWND FindControlBy(HWND window, const String& text, String (*read)(HWND)) {
  ControlSearch<String> search{text, read};
  EnumChildWindows(window, &MatchControl<String>, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

// The thread handle is closed at once; only the process handle is kept.
Process::Process(PROCESS_INFORMATION info) : handle_(info.hProcess), id_(info.dwProcessId) {
  CloseHandle(info.hThread);
}

// Only the handle is cleared in `other`, which is enough to make its destructor do nothing.
Process::Process(Process&& other) noexcept : handle_(other.handle_), id_(other.id_) {
  other.handle_ = nullptr;
}

// Swapping hands this object's old handle to `other`, whose destructor then ends and closes that
// process.
Process& Process::operator=(Process&& other) noexcept {
  std::swap(handle_, other.handle_);
  std::swap(id_, other.id_);
  return *this;
}

Process::~Process() {
  if (!handle_) return;
  // A zero-time wait that times out means the process still runs, so it is killed with exit code 1
  // before the handle is closed.
  if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) TerminateProcess(handle_, 1);
  CloseHandle(handle_);
}

bool Process::WaitUntilIdle(std::chrono::milliseconds timeout) const {
  // WaitForInputIdle returns 0 only when the process became idle within the time-out.
  return WaitForInputIdle(handle_, static_cast<DWORD>(timeout.count())) == 0;
}

std::optional<DWORD> Process::WaitForExit(std::chrono::milliseconds timeout) const {
  // nullopt covers both a time-out and a wait failure. A process that has ended reports its code
  // through GetExitCodeProcess.
  if (WaitForSingleObject(handle_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(handle_, &code)) return std::nullopt;
  return code;
}

Process Launch(const std::string& program, const std::map<std::string, std::string>& environment) {
  const std::wstring wideProgram = WideFromUtf8(program);
  // The command line holds only the quoted program path, so the program receives no arguments.
  std::wstring commandLine = L"\"" + wideProgram + L"\"";
  std::wstring block = EnvironmentBlock(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // CREATE_UNICODE_ENVIRONMENT is required because the block is UTF-16. CreateProcessW may write
  // into the command line, hence the mutable buffer. On failure an empty Process is returned,
  // whose Started() is false.
  if (!CreateProcessW(wideProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      block.data(), nullptr, &startup, &info)) {
    return Process();
  }
  return Process(info);
}

std::string ProgramDirectory() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::string result = Utf8FromWide(std::wstring_view(path, length));
  // Keeps everything up to and including the last backslash, so a file name can be appended
  // directly.
  return result.substr(0, result.find_last_of('\\') + 1);
}

std::string WexlorExecutable() {
  // With no buffer, the call returns the size including the terminating NUL, and 0 when the
  // variable is unset. For a value "C:\w.exe" it returns 9, the second call returns 8, and the
  // resize drops the NUL.
  const DWORD size = GetEnvironmentVariableW(L"WEXLOR_EXE", nullptr, 0);
  if (size == 0) return ProgramDirectory() + "wexlor.exe";
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"WEXLOR_EXE", path.data(), size));
  return Utf8FromWide(path);
}

bool SetOriginOpenCommand(const std::string& command) {
  HKEY key;
  // Creates any missing keys on the path, or opens the existing one.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\origin\\shell\\open\\command", 0, nullptr, 0,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring wide = WideFromUtf8(command);
  // A null value name sets the key's default value. The byte count includes the terminating NUL,
  // so a 20-unit command stores 42 bytes.
  const LONG stored = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                                     static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return stored == ERROR_SUCCESS;
}

// The result is ignored, so removing a class that is already absent is harmless.
void RemoveOriginClass() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\origin"); }

HWND WaitForWindow(DWORD processId, const std::string& title, std::chrono::milliseconds timeout) {
  // An empty class name lets any class match; only the process, visibility and exact title count.
  return PollFor(timeout, [&] { return FindTopLevel(processId, "", title); });
}

HWND FindControl(HWND window, const std::string& text) {
  return FindControlBy(window, text, &WindowText);
}

HWND FindControl(HWND window, const std::wstring& text) {
  return FindControlBy(window, text, &WideWindowText);
}

bool IsChecked(HWND control) {
  // Only BST_CHECKED counts; an indeterminate state reads as unchecked.
  return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string WindowText(HWND window) { return Utf8FromWide(WideWindowText(window)); }

std::wstring WideWindowText(HWND window) {
  // The length is an upper bound, so the buffer gets one more slot for the NUL and is then cut to
  // what GetWindowTextW actually copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ClassName(HWND window) {
  char name[256];
  // The string is cut to the length GetClassNameA returns, which is 0 on failure and gives an
  // empty name.
  return std::string(name, static_cast<std::size_t>(GetClassNameA(window, name, sizeof(name))));
}

RECT RectInParentClient(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // A RECT is laid out as two POINTs, so both corners are mapped from screen coordinates into the
  // parent's client area in one call.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool TypeKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    // Each key becomes a press followed by a release. All events go in one SendInput call so other
    // input is not interleaved with them.
    for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    }
  }
  // True only when every event was inserted.
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool WaitForKeyboardFocus(HWND control, std::chrono::milliseconds timeout) {
  // GetGUIThreadInfo reads the focus of the thread that owns the control, which works across
  // processes where GetFocus would only see the caller's own thread.
  const DWORD thread = GetWindowThreadProcessId(control, nullptr);
  return PollFor(timeout, [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) && info.hwndFocus == control;
  });
}

std::optional<MessageBoxSeen> WaitForMessageBox(DWORD processId, std::chrono::milliseconds timeout) {
  return PollFor(timeout, [&]() -> std::optional<MessageBoxSeen> {
    // Any visible top-level window of the process with class "#32770" counts.
    HWND box = FindTopLevel(processId, "#32770", "");
    if (!box) return std::nullopt;
    // The message text is read from the box's control with ID 0xFFFF.
    HWND text = GetDlgItem(box, 0xFFFF);
    return MessageBoxSeen{box, WindowText(box), WindowText(text), WideWindowText(box), WideWindowText(text)};
  });
}

void Dismiss(const MessageBoxSeen& box) {
  // Posts a click on OK, then waits up to 5 s for the box to be destroyed or hidden. A box still
  // shown after that is not reported here.
  PostMessageW(GetDlgItem(box.handle, IDOK), BM_CLICK, 0, 0);
  PollFor(5s, [&] { return !IsWindow(box.handle) || !IsWindowVisible(box.handle); });
}

// Copies the window's area from the screen, so anything overlapping it is captured as well.
bool SaveWindowBitmap(HWND window, const std::string& path) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return false;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // The bitmap is deselected first because GetDIBits needs a bitmap that is not selected into a
  // DC.
  SelectObject(memory, previous);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  // A positive height asks for bottom-up rows, the order a BMP file stores.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Each 24-bit row is padded to a multiple of 4 bytes: a width of 150 gives 450 bytes, rounded up
  // to 452.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  const int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (lines != height) return false;

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // Pixels start right after the two headers: 14 + 40 = 54 bytes.
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ostringstream out;
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&header), sizeof(header));
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return WriteWholeFile(path, out.str());
}

// Converting through UTF-16 keeps the standard library from reading the narrow path in the ANSI
// code page.
std::filesystem::path PathFromUtf8(const std::string& path) { return std::filesystem::path(WideFromUtf8(path)); }

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Binary mode keeps CRLF line endings unchanged, which the tests compare byte for byte.
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  // trunc replaces any existing content; the result reflects the stream state after the write.
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace wexlor::e2e
