/*
 * Tests the two click handlers through the order of FakeHost's log. OnApplyClicked runs the
 * local.xml step and then the CDN step, and the CDN step runs even when the first step cannot use
 * its file. OnAboutClicked launches explorer.exe from the Windows directory with the about
 * address, does not wait, and stays silent when the launch fails.
 */
#include <gtest/gtest.h>

#include "app/click_handlers.h"
#include "app/fake_host.h"
#include "app/fake_selection.h"

namespace wexlor {
namespace {

TEST(OnApplyClicked, UpdatesTheSafeDownloadModeBeforeTheCdn) {
  testing::FakeHost host;
  host.environment["ProgramData"] = "C:\\ProgramData";
  host.files["C:\\ProgramData\\Origin\\local.xml"] = "<Settings><S key=\"EnableDownloaderSafeMode\"/></Settings>";
  host.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = "\"D:\\Origin\\Origin.exe\" \"%1\"";
  OnApplyClicked(host, testing::FakeSelection({RadioButton::akamai, RadioButton::turo_off}));
  // The first two entries come from the settings step, which writes and reports. The last two come
  // from the CDN step, which writes the profile and reports.
  EXPECT_EQ(host.log, (std::vector<std::string>{"write", "message", "profile", "message"}));
}

TEST(OnApplyClicked, RunsTheCdnStepWhenTheSettingsFileIsUnreadable) {
  testing::FakeHost host;
  // ProgramData is not set, so the step looks for "\Origin\local.xml". Its mismatched end tag
  // fails to load, and the settings step logs only a message, with no write.
  host.files["\\Origin\\local.xml"] = "<Settings></Other>";
  host.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = "\"D:\\Origin\\Origin.exe\" \"%1\"";
  OnApplyClicked(host, testing::FakeSelection({RadioButton::level3, RadioButton::turo_on}));
  EXPECT_EQ(host.log, (std::vector<std::string>{"message", "profile", "message"}));
}

TEST(OnAboutClicked, OpensTheWebAddressThroughTheWindowsDirectorysExplorerWithoutWaiting) {
  struct Case {
    const char* label;
    Text windowsDirectory;
    std::vector<Text> applicationPaths;
  } const cases[] = {
      {"the usual place", "C:\\Windows", {"C:\\Windows\\explorer.exe"}},
      // 乗 ends in a backslash's byte in code page 936; the separator is still needed.
      {"a Chinese directory", "D:\\\xE4\xB9\x97", {"D:\\\xE4\xB9\x97\\explorer.exe"}},
      // Launching a bare or relative name instead would search this program's folder.
      {"no Windows directory", "", {}},
  };
  for (const Case& c : cases) {
    testing::FakeHost host;
    host.windowsDirectory = c.windowsDirectory;
    OnAboutClicked(host);
    EXPECT_EQ(host.applicationPaths, c.applicationPaths) << c.label;
    // The fake appends " [wait]" or " [show mode]" when a launch waits or uses another show mode,
    // so the bare text proves there is no wait and the show mode is normal.
    const std::vector<Text> commandLines(c.applicationPaths.size(), "explorer.exe " WEXLOR_ABOUT_URL);
    EXPECT_EQ(host.commandLines, commandLines) << c.label;
    EXPECT_TRUE(host.messages.empty()) << c.label;
  }
}

// A failed launch must be silent: no message and no exit.
TEST(OnAboutClicked, ShowsNothingWhenTheLaunchFails) {
  testing::FakeHost host;
  host.launchSucceeds = false;
  OnAboutClicked(host);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(host.exitCode);
}

}  // namespace
}  // namespace wexlor
