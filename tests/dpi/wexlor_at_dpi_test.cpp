// wexlor.exe itself at the display scaling of the session (set by
// scripts/wine-at-dpis.sh), driven from another process as the user would:
// the window grows with the DPI, its controls keep their places, and a mouse
// click on Apply does its work.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "dpi_session.h"
#include "expected_texts.h"
#include "window_driver.h"

namespace wexlor::e2e {
namespace {

constexpr auto kTimeout = 20s;

class WexlorAtSessionDpi : public ::testing::Test {
 protected:
  // Each case starts from an empty temporary tree holding Origin and ProgramData\Origin, and
  // registers the fake Origin.exe as the open command. The program is then launched with
  // ProgramData pointing into that tree. The test waits for the window and for the process to go
  // idle before any test body runs.
  void SetUp() override {
    dpi_ = dpi::SessionDpi();
    ASSERT_NE(dpi_, 0u) << "run through scripts/wine-at-dpis.sh, which sets the DPI and says which";
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    caseDirectory_ = std::string(temp) + "wexlor-dpi\\";
    std::filesystem::remove_all(caseDirectory_);
    std::filesystem::create_directories(caseDirectory_ + "Origin");
    std::filesystem::create_directories(caseDirectory_ + "ProgramData\\Origin");
    const std::string command = "\"" + caseDirectory_ + "Origin\\Origin.exe\" \"%1\"";
    ASSERT_TRUE(SetOriginOpenCommand(command));

    process_ = Launch(WexlorExecutable(), {{"ProgramData", caseDirectory_ + "ProgramData"}});
    ASSERT_TRUE(process_.Started());
    window_ = WaitForWindow(process_.Id(), expected::kWindowTitle, kTimeout);
    ASSERT_NE(window_, nullptr) << "the window did not appear";
    ASSERT_TRUE(process_.WaitUntilIdle(kTimeout));
  }

  // remove_all is given an error_code so that a leftover file does not throw during cleanup.
  void TearDown() override {
    RemoveOriginClass();
    process_ = Process();
    std::error_code ignored;
    std::filesystem::remove_all(caseDirectory_, ignored);
  }

  UINT dpi_ = 0;
  std::string caseDirectory_;
  Process process_;
  HWND window_ = nullptr;
};

TEST_F(WexlorAtSessionDpi, ShowsTheLayoutGrownWithTheDpi) {
  ASSERT_EQ(GetDpiForWindow(window_), dpi_) << "the window does not run at the session's DPI";
  RECT window;
  GetWindowRect(window_, &window);
  // The window must be centred on the primary screen, with integer halves.
  EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
  EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);

  // The rectangles of the 96-DPI layout, each edge grown with the DPI.
  const struct {
    const char* text;
    RECT rect;
  } controls[] = {
      {expected::kCdnGroup, {8, 8, 136, 136}},         {expected::kAkamaiButton, {22, 19, 126, 51}},
      {expected::kLevel3Button, {22, 53, 126, 85}},    {expected::kAutoButton, {22, 92, 126, 124}},
      {expected::kSafeModeGroup, {8, 144, 136, 224}},   {expected::kSafeModeOffButton, {16, 160, 128, 192}},
      {expected::kSafeModeOnButton, {16, 184, 88, 216}}, {expected::kApplyButton, {8, 231, 88, 263}},
      {expected::kAboutButton, {88, 231, 136, 263}},
  };
  RECT client;
  GetClientRect(window_, &client);
  const auto scaled = [this](LONG length) { return MulDiv(length, static_cast<int>(dpi_), 96); };
  for (const auto& c : controls) {
    const HWND control = FindControl(window_, c.text);
    ASSERT_NE(control, nullptr) << c.text;
    const RECT actual = RectInParentClient(control);
    EXPECT_NEAR(actual.left, scaled(c.rect.left), 1) << c.text;
    EXPECT_NEAR(actual.top, scaled(c.rect.top), 1) << c.text;
    EXPECT_NEAR(actual.right, scaled(c.rect.right), 1) << c.text;
    EXPECT_NEAR(actual.bottom, scaled(c.rect.bottom), 1) << c.text;
    // Every control must also lie inside the client area at this DPI.
    EXPECT_TRUE(actual.right <= client.right && actual.bottom <= client.bottom) << c.text << " leaves the window";
  }

  if (const char* screenshot = std::getenv("WEXLOR_SCREENSHOT")) {
    // One picture per DPI beside the others: wexlor-window.bmp becomes
    // wexlor-window-144dpi.bmp.
    const std::string path = screenshot;
    // The DPI goes before the last dot of the given path.
    const std::size_t dot = path.rfind('.');
    EXPECT_TRUE(SaveWindowBitmap(window_, path.substr(0, dot) + '-' + std::to_string(dpi_) + "dpi" + path.substr(dot)));
  }
  // Closing through the system menu must end the process with exit code 0.
  PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
}

TEST_F(WexlorAtSessionDpi, AMouseClickOnApplySwitchesTheCdn) {
  RECT apply;
  // GetWindowRect gives screen coordinates, the same space ClickAt expects.
  GetWindowRect(FindControl(window_, expected::kApplyButton), &apply);
  ASSERT_TRUE(dpi::ClickAt(dpi::CentreOf(apply)));
  const std::optional<MessageBoxSeen> box = WaitForMessageBox(process_.Id(), kTimeout);
  ASSERT_TRUE(box) << "the click did not reach Apply";
  EXPECT_EQ(box->text, expected::kCdnSwitchedToAkamai);
  Dismiss(*box);
  // The file must hold exactly these two CRLF-ended lines.
  EXPECT_EQ(ReadWholeFile(caseDirectory_ + "Origin\\EACore.ini"),
            std::optional<std::string>("[Feature]\r\nCdnOverride=akamai\r\n"));
  PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
}

}  // namespace
}  // namespace wexlor::e2e
