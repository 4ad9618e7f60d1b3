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
  EXPECT_EQ(host.log, (std::vector<std::string>{"write", "message", "profile", "message"}));
}

TEST(OnApplyClicked, RunsTheCdnStepWhenTheSettingsFileIsUnreadable) {
  testing::FakeHost host;
  host.files["\\Origin\\local.xml"] = "<Settings></Other>";
  host.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = "\"D:\\Origin\\Origin.exe\" \"%1\"";
  OnApplyClicked(host, testing::FakeSelection({RadioButton::level3, RadioButton::turo_on}));
  EXPECT_EQ(host.log, (std::vector<std::string>{"message", "profile", "message"}));
}

TEST(OnAboutClicked, OpensTheWebAddressThroughExplorerWithoutWaiting) {
  testing::FakeHost host;
  OnAboutClicked(host);
  EXPECT_EQ(host.commandLines, std::vector<Text>{"explorer.exe " WEXLOR_ABOUT_URL});
  EXPECT_EQ(host.log, std::vector<std::string>{"launch"});
}

TEST(OnAboutClicked, ShowsNothingWhenTheLaunchFails) {
  testing::FakeHost host;
  host.launchSucceeds = false;
  OnAboutClicked(host);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(host.exitCode);
}

}  // namespace
}  // namespace wexlor
