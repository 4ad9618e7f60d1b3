#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "expected_texts.h"
#include "window_driver.h"

namespace wexlor::e2e {
namespace {

constexpr auto kTimeout = 20s;

// A process that another one started, held open so that its id cannot be
// taken by a later process. It is never ended from here: under Wine the
// system's explorer.exe may be the process that holds the session's desktop,
// and ending it takes every later window's parent away.
class Child {
 public:
  Child(HANDLE handle, std::string imagePath) : handle_(handle), imagePath_(std::move(imagePath)) {}
  Child(Child&& other) noexcept
      : handle_(std::exchange(other.handle_, nullptr)), imagePath_(std::move(other.imagePath_)) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (handle_) CloseHandle(handle_);
  }

  const std::string& ImagePath() const { return imagePath_; }
  void WaitForExit(std::chrono::milliseconds timeout) const {
    WaitForSingleObject(handle_, static_cast<DWORD>(timeout.count()));
  }

 private:
  HANDLE handle_;
  std::string imagePath_;
};

// The first process started by `parentId` that shows up within the time-out.
std::optional<Child> WaitForChildOf(DWORD parentId, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    std::optional<Child> found;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
      if (entry.th32ParentProcessID != parentId) continue;
      const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
                                         FALSE, entry.th32ProcessID);
      if (!process) continue;
      char path[MAX_PATH];
      DWORD length = MAX_PATH;
      if (QueryFullProcessImageNameA(process, 0, path, &length)) {
        found.emplace(process, std::string(path, length));
      } else {
        CloseHandle(process);
      }
    }
    CloseHandle(snapshot);
    if (found) return found;
    Sleep(10);
  }
  return std::nullopt;
}

bool SamePath(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

// Wine reports its own explorer.exe under the system directory even when it
// was started from the Windows directory, so either counts as the system's.
bool IsTheSystemsExplorer(const std::string& imagePath) {
  char windows[MAX_PATH];
  char system[MAX_PATH];
  const std::string inWindows(windows, GetWindowsDirectoryA(windows, MAX_PATH));
  const std::string inSystem(system, GetSystemDirectoryA(system, MAX_PATH));
  return SamePath(imagePath, inWindows + "\\explorer.exe") || SamePath(imagePath, inSystem + "\\explorer.exe");
}

// Started elevated from a download folder, which anyone may have written to,
// About must not run an explorer.exe that waits beside wexlor.exe.
TEST(PlantedExplorer, AboutStartsTheWindowsDirectorysExplorerAndNotThePlantedOne) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string downloads = std::string(temp) + "wexlor-e2e\\Downloads\\";
  std::filesystem::remove_all(downloads);
  std::filesystem::create_directories(downloads);
  ASSERT_TRUE(CopyFileA(WexlorExecutable().c_str(), (downloads + "wexlor.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((ProgramDirectory() + "wexlor_planted_explorer.exe").c_str(),
                        (downloads + "explorer.exe").c_str(), FALSE));
  const std::string mark = downloads + "explorer.exe.ran";
  // Under Wine the first process that needs the desktop starts the process
  // that holds it, an explorer.exe of the system's. The driver takes that
  // part here, so that the only process wexlor.exe starts is About's.
  ASSERT_NE(GetDesktopWindow(), nullptr);

  {
    const Process wexlor = Launch(downloads + "wexlor.exe", {});
    ASSERT_TRUE(wexlor.Started());
    const HWND window = WaitForWindow(wexlor.Id(), expected::kWindowTitle, kTimeout);
    ASSERT_NE(window, nullptr) << "the window did not appear";
    PostMessageA(FindControl(window, expected::kAboutButton), BM_CLICK, 0, 0);

    const std::optional<Child> child = WaitForChildOf(wexlor.Id(), kTimeout);
    ASSERT_TRUE(child) << "About started nothing";
    EXPECT_TRUE(IsTheSystemsExplorer(child->ImagePath())) << child->ImagePath();
    // A planted program has left its mark by the time it ends.
    child->WaitForExit(5s);
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(wexlor.WaitForExit(kTimeout), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(mark)) << "the planted program ran: " << ReadWholeFile(mark).value_or("");
  std::error_code ignored;
  std::filesystem::remove_all(downloads, ignored);
}

}  // namespace
}  // namespace wexlor::e2e
