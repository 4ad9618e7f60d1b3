#include <gtest/gtest.h>

#include "app/click_handlers.h"
#include "app/fake_host.h"
#include "app/fake_selection.h"

namespace wexlor {
namespace {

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
