#include <gtest/gtest.h>
#include <windows.h>

#include "app/fake_host.h"
#include "app/main_window.h"

namespace wexlor {
namespace {

using Control = MainWindow::Control;

// What another process cannot see of the window (fonts, its class), and the
// wiring of the clicks, checked inside the process against a recording host.
class MainWindowInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.Create(GetModuleHandleA(nullptr), SW_SHOWNORMAL));
    host_.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = "\"D:\\Origin\\Origin.exe\" \"%1\"";
  }

  void Click(Control control) { SendMessageA(window_.ControlHandle(control), BM_CLICK, 0, 0); }

  testing::FakeHost host_;
  MainWindow window_{host_};
};

TEST_F(MainWindowInProcess, UsesTheDefaultGuiFontAndTheButtonFaceColour) {
  const auto font = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
  for (std::size_t i = 0; i < MainWindow::kControlCount; ++i) {
    EXPECT_EQ(SendMessageA(window_.ControlHandle(static_cast<Control>(i)), WM_GETFONT, 0, 0), font)
        << "control " << i;
  }
  EXPECT_EQ(GetClassLongPtrA(window_.Handle(), GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
}

TEST_F(MainWindowInProcess, IsAnUnownedWindowWithATaskbarButton) {
  EXPECT_EQ(GetWindow(window_.Handle(), GW_OWNER), nullptr);
  EXPECT_FALSE(GetWindowLongPtrA(window_.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(IsWindowVisible(window_.Handle()));
}

TEST_F(MainWindowInProcess, ReportsTheLiveSelection) {
  struct Step {
    Control click;
    RadioButton selected;
    RadioButton cleared;
  } steps[] = {
      {Control::level3, RadioButton::level3, RadioButton::akamai},
      {Control::auto_, RadioButton::auto_, RadioButton::level3},
      {Control::turo_on, RadioButton::turo_on, RadioButton::turo_off},
      {Control::akamai, RadioButton::akamai, RadioButton::auto_},
  };
  EXPECT_TRUE(window_.IsSelected(RadioButton::akamai));
  EXPECT_TRUE(window_.IsSelected(RadioButton::turo_off));
  for (const Step& step : steps) {
    Click(step.click);
    EXPECT_TRUE(window_.IsSelected(step.selected)) << static_cast<int>(step.click);
    EXPECT_FALSE(window_.IsSelected(step.cleared)) << static_cast<int>(step.click);
  }
  EXPECT_TRUE(window_.IsSelected(RadioButton::turo_on)) << "the other group kept its choice";
}

TEST_F(MainWindowInProcess, ApplyRunsWithTheSelectionAtTheTimeOfTheClick) {
  Click(Control::level3);
  Click(Control::apply);
  ASSERT_EQ(host_.profileWrites.size(), 1u);
  EXPECT_EQ(host_.profileWrites[0].value, std::optional<Text>("lvlt"));
  EXPECT_EQ(host_.messages.size(), 1u);
}

TEST_F(MainWindowInProcess, AboutLaunchesTheWebAddress) {
  Click(Control::about);
  ASSERT_EQ(host_.commandLines.size(), 1u);
  EXPECT_EQ(host_.commandLines[0].rfind("explorer.exe ", 0), 0u);
  EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
}  // namespace wexlor
