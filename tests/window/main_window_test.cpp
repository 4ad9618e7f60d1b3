/*
 * Checks the main window from inside its own process. A fixture creates and shows it over a
 * recording FakeHost, seeds one registry value, and presses controls by sending BM_CLICK to their
 * handles. Tests read fonts, the class brush, styles, focus and the radio selection straight from
 * Win32, then inspect what the host recorded: profile writes, messages, command lines and its log.
 * The keyboard test instead builds a fresh window for each case, types keys through e2e::TypeKeys
 * and runs the window's own message loop until Esc closes it, with a timer as a guard.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/fake_host.h"
#include "app/main_window.h"
#include "e2e/window_driver.h"

namespace wexlor {
namespace {

using Control = MainWindow::Control;

// What another process cannot see of the window (fonts, its class), and the
// wiring of the clicks, checked inside the process against a recording host.
class MainWindowInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Create must succeed before any test touches a control. SW_SHOWNORMAL shows the window, which
    // the visibility check and the activation asserts rely on.
    ASSERT_TRUE(window_.Create(GetModuleHandleA(nullptr), SW_SHOWNORMAL));
    // Gives the recording host a value under this key before any click. The keyboard test seeds
    // the same value for each of its windows.
    host_.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = "\"D:\\Origin\\Origin.exe\" \"%1\"";
  }

  // SendMessage is synchronous, so the click, including any call it makes into the host, has been
  // handled before Click returns and the test can read the host at once.
  void Click(Control control) { SendMessageA(window_.ControlHandle(control), BM_CLICK, 0, 0); }

  // Declared before window_, so it is built first and destroyed last; window_ is handed a
  // reference to it.
  testing::FakeHost host_;
  MainWindow window_{host_};
};

TEST_F(MainWindowInProcess, UsesTheDefaultGuiFontAndTheButtonFaceColour) {
  // The stock font handle is compared as the LRESULT that WM_GETFONT returns, once for each
  // control index from 0 to kControlCount - 1.
  const auto font = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
  for (std::size_t i = 0; i < MainWindow::kControlCount; ++i) {
    EXPECT_EQ(SendMessageA(window_.ControlHandle(static_cast<Control>(i)), WM_GETFONT, 0, 0), font)
        << "control " << i;
  }
  // A class background may be stored as a system colour index plus one, so the expected value is
  // COLOR_BTNFACE + 1 rather than a brush handle.
  EXPECT_EQ(GetClassLongPtrA(window_.Handle(), GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
}

TEST_F(MainWindowInProcess, IsAnUnownedWindowWithATaskbarButton) {
  // Having no owner and no WS_EX_TOOLWINDOW is what gives a top-level window its own taskbar
  // button.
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
  // akamai and turo_off are the starting choices. Each step then clicks one button and checks that
  // the button selected just before it in the same group was cleared.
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
  // Level3 is clicked before Apply, so the single profile write must carry the value for that
  // choice.
  Click(Control::level3);
  Click(Control::apply);
  ASSERT_EQ(host_.profileWrites.size(), 1u);
  EXPECT_EQ(host_.profileWrites[0].value, std::optional<Text>("lvlt"));
  EXPECT_EQ(host_.messages.size(), 1u);
}

TEST_F(MainWindowInProcess, AboutLaunchesTheWebAddress) {
  Click(Control::about);
  ASSERT_EQ(host_.commandLines.size(), 1u);
  // rfind with a start position of 0 can only match at the front, so this checks that the command
  // line begins with "explorer.exe ".
  EXPECT_EQ(host_.commandLines[0].rfind("explorer.exe ", 0), 0u);
  EXPECT_TRUE(host_.messages.empty());
}

// A global rather than a capture, because SetTimer takes a plain function pointer and only a
// captureless lambda converts to one.
bool keysTimedOut = false;

// Types the keys and then Esc, which closes the window, and runs the window's
// own message loop until then. A loop still running after five seconds is
// ended, and keysTimedOut tells.
void TypeKeysThenEscape(MainWindow& window, std::initializer_list<WORD> keys) {
  // Windows destroyed earlier on this thread left their quit message behind.
  MSG stale;
  // Loops until no WM_QUIT remains. Otherwise RunMessageLoop would meet a leftover quit and return
  // before any typed key is handled.
  while (PeekMessageW(&stale, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  // Both calls return before the loop starts, so the keys are handled only once RunMessageLoop
  // pumps them, with Esc last.
  ASSERT_TRUE(e2e::TypeKeys(keys));
  ASSERT_TRUE(e2e::TypeKeys({VK_ESCAPE}));
  keysTimedOut = false;
  // With a null window, SetTimer returns a new timer id, and the callback runs from this thread's
  // loop after 5000 ms. Its PostQuitMessage then ends RunMessageLoop.
  const UINT_PTR timer = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
    keysTimedOut = true;
    PostQuitMessage(0);
  });
  window.RunMessageLoop();
  // Killed so that the timer from a case that closed in time cannot fire into the next case's
  // loop.
  KillTimer(nullptr, timer);
}

TEST_F(MainWindowInProcess, TheFirstRadioButtonHasTheFocusAtStart) {
  ASSERT_EQ(GetActiveWindow(), window_.Handle());
  EXPECT_EQ(GetFocus(), window_.ControlHandle(Control::akamai));
}

TEST_F(MainWindowInProcess, TheFocusComesBackToItsControlWhenTheWindowIsActivatedAgain) {
  // A visible top-level popup of the system STATIC class, only there to take activation away.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  // For each control: focus it, move activation elsewhere, check that the focus left, then
  // reactivate and check that the focus returned to that same control and not to the starting one.
  for (Control control : {Control::akamai, Control::turo_on, Control::apply, Control::about}) {
    SetFocus(window_.ControlHandle(control));
    SetActiveWindow(other);
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_NE(GetFocus(), window_.ControlHandle(control)) << static_cast<int>(control);
    SetActiveWindow(window_.Handle());
    EXPECT_EQ(GetFocus(), window_.ControlHandle(control)) << static_cast<int>(control);
  }
  DestroyWindow(other);
}

// Each case gets its own host and window, because Esc destroys the window at the end of the case.
TEST(MainWindowKeyboard, EnterPressesTheFocusedPushButtonAndNothingElse) {
  struct Case {
    const char* name;
    std::optional<Control> focus;  // none: the focus the window starts with
    std::initializer_list<WORD> keys;
    std::vector<std::string> effects;
  } cases[] = {
      {"Enter on the first radio button", std::nullopt, {VK_RETURN}, {}},
      {"Enter on another radio button", Control::turo_on, {VK_RETURN}, {}},
      {"Tab to Apply, Enter", std::nullopt, {VK_TAB, VK_TAB, VK_RETURN}, {"profile", "message"}},
      // A mouse click leaves the focus on the button it pressed.
      {"Enter on Apply", Control::apply, {VK_RETURN}, {"profile", "message"}},
      {"Enter on About", Control::about, {VK_RETURN}, {"launch"}},
  };
  for (const Case& c : cases) {
    testing::FakeHost host;
    host.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = "\"D:\\Origin\\Origin.exe\" \"%1\"";
    MainWindow window(host);
    ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL)) << c.name;
    if (c.focus) SetFocus(window.ControlHandle(*c.focus));
    TypeKeysThenEscape(window, c.keys);
    EXPECT_FALSE(keysTimedOut) << c.name << ": Esc did not close the window";
    // host.log lists the effects in order. Enter on a radio button must add nothing; two Tabs from
    // the first radio button reach Apply, giving a profile write and then a message.
    EXPECT_EQ(host.log, c.effects) << c.name;
  }
}

}  // namespace
}  // namespace wexlor
