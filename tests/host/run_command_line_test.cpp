#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::FileContent;
using test::ScratchDirectory;

// The RunCommandLine tests start this test program again with only the test
// below selected. The child waits until its parent releases it, then writes
// down the startup record it was given.
constexpr const char* kReportVariable = "WEXLOR_TEST_STARTUP_REPORT";
constexpr const char* kChildArguments =
    "--gtest_brief=1 --gtest_filter=RunCommandLineChild.ReportsItsStartupRecord";
constexpr int kReleaseWaitSteps = 300;  // of 100 ms

std::string ReleaseFileFor(const std::string& report) { return report + ".release"; }

TEST(RunCommandLineChild, ReportsItsStartupRecord) {
  const char* reportPath = std::getenv(kReportVariable);
  if (reportPath == nullptr) GTEST_SKIP() << "runs only as the child of the RunCommandLine tests";
  int step = 0;
  while (!test::FileExists(ReleaseFileFor(reportPath)) && step++ < kReleaseWaitSteps) Sleep(100);
  if (!test::FileExists(ReleaseFileFor(reportPath))) {
    std::ofstream(reportPath) << "never released";
    return;
  }
  STARTUPINFOA startup{};
  startup.cb = static_cast<DWORD>(sizeof startup);
  GetStartupInfoA(&startup);
  std::ofstream(reportPath) << ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? "flag" : "no flag")
                            << " show " << startup.wShowWindow;
}

std::string ThisProgram() {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, static_cast<DWORD>(sizeof path));
  return path;
}

std::string ChildCommandLine() {
  std::string commandLine = "\"";
  commandLine += ThisProgram();
  commandLine += "\" ";
  return commandLine += kChildArguments;
}

// Points the child at its report file through the environment block it inherits.
class ScopedChildReport {
 public:
  explicit ScopedChildReport(const std::string& path) {
    SetEnvironmentVariableA(kReportVariable, path.c_str());
  }
  ~ScopedChildReport() { SetEnvironmentVariableA(kReportVariable, nullptr); }
};

TEST(RunCommandLine, WaitsForTheProgramAndPassesTheShowMode) {
  const int showModes[] = {kShowNormal, SW_SHOWMINNOACTIVE};
  Win32HostServices host;
  for (const int showMode : showModes) {
    const ScratchDirectory directory;
    const std::string report = directory.File("report.txt");
    const ScopedChildReport child(report);
    test::PutFile(ReleaseFileFor(report), "");

    EXPECT_TRUE(host.RunCommandLine(ThisProgram(), ChildCommandLine(), true, showMode))
        << "show mode " << showMode;
    // Read right away: only a wait for the child's end makes it complete by now.
    EXPECT_EQ(FileContent(report), "flag show " + std::to_string(showMode))
        << "show mode " << showMode;
  }
}

// The child is released only after the call has returned: a call that waited
// for its end would let it give up first.
TEST(RunCommandLine, ReturnsWhileTheProgramStillRuns) {
  const ScratchDirectory directory;
  const std::string report = directory.File("report.txt");
  const ScopedChildReport child(report);

  EXPECT_TRUE(Win32HostServices().RunCommandLine(ThisProgram(), ChildCommandLine(), false, kShowNormal));
  test::PutFile(ReleaseFileFor(report), "");
  for (int step = 0; step < 2 * kReleaseWaitSteps && FileContent(report).empty(); ++step) {
    Sleep(100);
  }
  EXPECT_EQ(FileContent(report), "flag show " + std::to_string(kShowNormal));
}

std::string SystemProgram(const char* name) {
  char directory[MAX_PATH + 1] = {};
  GetSystemDirectoryA(directory, static_cast<DWORD>(sizeof directory));
  return std::string(directory) + "\\" + name;
}

// The program to start is taken from the path given, never searched for along
// the command line's first word.
TEST(RunCommandLine, StartsOnlyTheProgramAtThePathGiven) {
  struct LaunchCase {
    const char* label;
    std::string applicationPath;
    std::string commandLine;
    bool started;
  } const cases[] = {
      {"a system program by its full path", SystemProgram("cmd.exe"), "cmd.exe /c exit 3", true},
      {"a bare name, which the search path would find", "cmd.exe", "cmd.exe /c exit 3", false},
      {"no path at all", "", "cmd.exe /c exit 3", false},
      {"a missing program", "Z:\\wexlor-no-such-directory\\missing.exe", "missing.exe", false},
      {"a path with spaces to a missing program", "C:\\wexlor no such directory\\explorer.exe",
       "explorer.exe https://wexlor.example/", false},
  };
  Win32HostServices host;
  for (const LaunchCase& c : cases) {
    EXPECT_EQ(host.RunCommandLine(c.applicationPath, c.commandLine, true, kShowNormal), c.started)
        << c.label;
  }
}

TEST(ReadWindowsDirectory, NamesTheDirectoryThatHoldsExplorer) {
  const Text directory = Win32HostServices().ReadWindowsDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_NE(directory.back(), '\\');
  EXPECT_TRUE(test::FileExists(directory + "\\explorer.exe")) << directory;
}

}  // namespace
}  // namespace wexlor
