/*
 * Runs wexlor.exe as a separate process for each case and drives its window from outside through
 * the window_driver helpers. It checks the layout, how the radio groups select, what Apply writes
 * to EACore.ini and local.xml, and which notices appear in what order. The WexlorWindow fixture
 * builds a fresh temporary case directory and points the registry's origin open command at an
 * Origin directory inside it. It then launches the program with ProgramData redirected into that
 * directory, so both files the program touches live there. A case arranges files and registry,
 * then calls Start, clicks, consumes each message box with NextMessage in the expected order, and
 * closes the window expecting exit code zero.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/realistic_local_xml.h"
#include "expected_texts.h"
#include "host/wide_text.h"
#include "window_driver.h"

namespace wexlor::e2e {
namespace {

// Upper bound for every wait on the program: window, message box, exit and focus. The polls return
// as soon as the condition holds, so this only limits how long a failing case takes.
constexpr auto kTimeout = 20s;

// Each case gets its own Origin directory and ProgramData directory, and its
// own running wexlor.exe started with ProgramData pointing there.
class WexlorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    caseDirectory_ = std::string(temp) + "wexlor-e2e\\" + test->name() + "\\";
    // This overload throws if a leftover file cannot be removed, which fails the case at set-up
    // instead of running it on stale files.
    std::filesystem::remove_all(caseDirectory_);
    originDirectory_ = caseDirectory_ + "Origin\\";
    programData_ = caseDirectory_ + "ProgramData";
    std::filesystem::create_directories(originDirectory_);
    std::filesystem::create_directories(programData_ + "\\Origin");
    // Writes under HKEY_LOCAL_MACHINE, so the suite needs rights to that hive. The cases expect
    // EACore.ini to appear in the directory named in this command.
    ASSERT_TRUE(SetOriginOpenCommand("\"" + originDirectory_ + "Origin.exe\" \"%1\""));
  }

  // The order matters: the program is ended before the directory is removed, since a running
  // program may still hold files inside it.
  void TearDown() override {
    RemoveOriginClass();
    // Move-assignment swaps the handles, so the temporary receives the old process and its
    // destructor kills and closes it at the end of this statement.
    process_ = Process();
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::filesystem::remove_all(caseDirectory_, ignored);
  }

  // May be called again within one case, as the looping cases do. The Process returned by Launch
  // is swapped in, and the previous one is released when the temporary dies.
  void Start() {
    // Only ProgramData is overridden, so the program finds Origin\local.xml under the case
    // directory; every other variable is inherited.
    process_ = Launch(WexlorExecutable(), {{"ProgramData", programData_}});
    ASSERT_TRUE(process_.Started());
    window_ = WaitForWindow(process_.Id(), expected::kWindowTitle, kTimeout);
    ASSERT_NE(window_, nullptr) << "the window did not appear";
  }

  // Uses EXPECT rather than ASSERT, so a missing control is reported while the case goes on with a
  // null handle.
  HWND Control(const char* text) {
    HWND control = FindControl(window_, text);
    EXPECT_NE(control, nullptr) << "no control with text " << text;
    return control;
  }

  // SendMessage returns only after the button has handled the click, so checked states read right
  // after it already reflect the click.
  void Click(const char* text) { SendMessageA(Control(text), BM_CLICK, 0, 0); }

  // Apply's handler shows message boxes, so the click is posted, not sent.
  void ClickApply() { PostMessageA(Control(expected::kApplyButton), BM_CLICK, 0, 0); }

  // Waits for the next box, checks its title, confirms the main window is disabled, then dismisses
  // it and waits for it to go. This way the next call sees the following box and not this one
  // again.
  MessageBoxSeen NextMessage() {
    std::optional<MessageBoxSeen> box = WaitForMessageBox(process_.Id(), kTimeout);
    EXPECT_TRUE(box) << "no message box appeared";
    // An empty MessageBoxSeen has empty text, so the caller's comparison fails as well.
    if (!box) return {};
    EXPECT_EQ(box->title, expected::kNoticeTitle);
    // Task-modal: the window takes no input while the box is open.
    EXPECT_FALSE(IsWindowEnabled(window_));
    Dismiss(*box);
    return *box;
  }

  // Used after the last expected notice to catch an extra box that would otherwise go unnoticed.
  void ExpectNoMessageFor(std::chrono::milliseconds wait) {
    EXPECT_FALSE(WaitForMessageBox(process_.Id(), wait)) << "an unexpected message box appeared";
  }

  // Posts the same command as the title bar's close button. Comparing the optional with 0u fails
  // both on a time-out (nullopt) and on a nonzero exit code.
  void CloseAndExpectExitCodeZero() {
    PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
  }

  std::string EaCoreIni() const { return originDirectory_ + "EACore.ini"; }
  std::string LocalXml() const { return programData_ + "\\Origin\\local.xml"; }

  std::string caseDirectory_;
  // Ends in a backslash, so file names are appended directly.
  std::string originDirectory_;
  // Has no trailing backslash, so LocalXml adds one.
  std::string programData_;
  Process process_;
  HWND window_ = nullptr;
};

// Centring check as a worked example: on a 1920x1080 screen the window must sit at left
// (1920-152)/2 = 884 and top (1080-301)/2 = 389, with integer division.
TEST_F(WexlorWindow, StartsCentredWithAFixedFrameAndTheInitialSelection) {
  Start();
  RECT rect;
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.right - rect.left, 152);
  EXPECT_EQ(rect.bottom - rect.top, 301);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 152) / 2);
  EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 301) / 2);

  const LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE);
  // Caption and system menu, but no sizing border and no minimize or maximize box, is the fixed
  // frame the name refers to.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_FALSE(GetWindowLongPtrA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetMenu(window_), nullptr);

  struct Expected {
    const char* text;
    LONG_PTR type;
    RECT rect;  // in the window's client area: group box position plus offset for radio buttons
    bool checked;
  } controls[] = {
      {expected::kCdnGroup, BS_GROUPBOX, {8, 8, 136, 136}, false},
      {expected::kAkamaiButton, BS_AUTORADIOBUTTON, {22, 19, 126, 51}, true},
      {expected::kLevel3Button, BS_AUTORADIOBUTTON, {22, 53, 126, 85}, false},
      {expected::kAutoButton, BS_AUTORADIOBUTTON, {22, 92, 126, 124}, false},
      {expected::kSafeModeGroup, BS_GROUPBOX, {8, 144, 136, 224}, false},
      {expected::kSafeModeOffButton, BS_AUTORADIOBUTTON, {16, 160, 128, 192}, true},
      {expected::kSafeModeOnButton, BS_AUTORADIOBUTTON, {16, 184, 88, 216}, false},
      {expected::kApplyButton, BS_PUSHBUTTON, {8, 231, 88, 263}, false},
      {expected::kAboutButton, BS_PUSHBUTTON, {88, 231, 136, 263}, false},
  };
  // EnumChildWindows visits all descendants, not only direct children, so a count of nine rules
  // out extra controls at any depth. The lambda increments through the comma operator and returns
  // TRUE to keep going.
  int childCount = 0;
  EnumChildWindows(
      window_, [](HWND, LPARAM count) { return ++*reinterpret_cast<int*>(count), TRUE; },
      reinterpret_cast<LPARAM>(&childCount));
  EXPECT_EQ(childCount, static_cast<int>(std::size(controls))) << "the window has other controls";
  for (const Expected& c : controls) {
    HWND control = Control(c.text);
    // Control has already recorded the failure, so a missing control is skipped rather than
    // checked through a null handle.
    if (!control) continue;
    EXPECT_EQ(ClassName(control), "Button") << c.text;
    // BS_TYPEMASK keeps only the button-type bits, ignoring flags such as WS_TABSTOP and WS_GROUP.
    EXPECT_EQ(GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK, c.type) << c.text;
    const RECT actual = RectInParentClient(control);
    EXPECT_EQ(actual.left, c.rect.left) << c.text;
    EXPECT_EQ(actual.top, c.rect.top) << c.text;
    EXPECT_EQ(actual.right, c.rect.right) << c.text;
    EXPECT_EQ(actual.bottom, c.rect.bottom) << c.text;
    EXPECT_EQ(IsChecked(control), c.checked) << c.text;
  }

  // Opt-in screenshot: when WEXLOR_SCREENSHOT names a path, the window is saved there. The pixels
  // are read from the screen, so the window must be unobscured.
  const char* screenshot = std::getenv("WEXLOR_SCREENSHOT");
  if (screenshot) {
    EXPECT_TRUE(SaveWindowBitmap(window_, screenshot));
  }
  CloseAndExpectExitCodeZero();
}

// Clicking in one group must uncheck only its siblings. The other group's selection surviving each
// click shows the groups are separate.
TEST_F(WexlorWindow, EachGroupSelectsOnItsOwn) {
  Start();
  Click(expected::kLevel3Button);
  EXPECT_FALSE(IsChecked(Control(expected::kAkamaiButton)));
  EXPECT_TRUE(IsChecked(Control(expected::kLevel3Button)));
  EXPECT_TRUE(IsChecked(Control(expected::kSafeModeOffButton)));

  Click(expected::kSafeModeOnButton);
  EXPECT_FALSE(IsChecked(Control(expected::kSafeModeOffButton)));
  EXPECT_TRUE(IsChecked(Control(expected::kSafeModeOnButton)));
  EXPECT_TRUE(IsChecked(Control(expected::kLevel3Button)));

  Click(expected::kAutoButton);
  EXPECT_FALSE(IsChecked(Control(expected::kLevel3Button)));
  EXPECT_TRUE(IsChecked(Control(expected::kAutoButton)));
  EXPECT_TRUE(IsChecked(Control(expected::kSafeModeOnButton)));
  CloseAndExpectExitCodeZero();
}

// Each case starts from its own EACore.ini, or from none, and launches a fresh program. The Auto
// case shows the override line being removed while other keys and sections stay, with CRLF endings
// kept.
TEST_F(WexlorWindow, ApplyWritesTheSelectedCdnAndSaysSo) {
  struct Case {
    const char* button;
    const char* before;  // EACore.ini before the click; nullptr for no file
    const char* after;
    const char* message;
  } cases[] = {
      {expected::kAkamaiButton, nullptr, "[Feature]\r\nCdnOverride=akamai\r\n", expected::kCdnSwitchedToAkamai},
      {expected::kLevel3Button, "[Feature]\r\nCdnOverride=akamai\r\n", "[Feature]\r\nCdnOverride=lvlt\r\n",
       expected::kCdnSwitchedToLevel3},
      {expected::kAutoButton, "[Other]\r\nx=1\r\n[Feature]\r\nCdnOverride=akamai\r\nKeep=yes\r\n",
       "[Other]\r\nx=1\r\n[Feature]\r\nKeep=yes\r\n", expected::kCdnSwitchedToAuto},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::filesystem::remove(EaCoreIni());
    if (c.before) {
      ASSERT_TRUE(WriteWholeFile(EaCoreIni(), c.before));
    }
    Start();
    Click(c.button);
    ClickApply();
    EXPECT_EQ(NextMessage().text, c.message);
    // No local.xml exists here, so the CDN notice must be the only one.
    ExpectNoMessageFor(500ms);
    // Wrapping `after` in an optional makes a missing file fail the comparison.
    EXPECT_EQ(ReadWholeFile(EaCoreIni()), std::optional<std::string>(c.after));
    EXPECT_TRUE(IsWindowEnabled(window_));
    CloseAndExpectExitCodeZero();
  }
}

// Replaces only the first occurrence of `from`. If `from` is absent, a failure is recorded and the
// text comes back unchanged, so drift in the fixture text shows up as a failure.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Whatever the input's encoding or declaration, every case expects the same output bytes: the
// safe-mode fixture with the folder written as in `gbk`.
TEST_F(WexlorWindow, ApplyRewritesLocalXmlBeforeSwitchingTheCdn) {
  // The client's settings with a download folder named in Chinese (游戏).
  const std::string folder = "C:\\Program Files (x86)\\Origin Games\\";
  const std::string utf8 = Replaced(testing::kRealisticLocalXml, folder, "D:\\\xE6\xB8\xB8\xE6\x88\x8F\\");
  const std::string gbk = Replaced(testing::kRealisticLocalXml, folder, "D:\\\xD3\xCE\xCF\xB7\\");
  const std::string plainDeclaration = "<?xml version=\"1.0\"?>";
  const std::string off = Replaced(testing::kRealisticLocalXmlSafeModeOff, folder, "D:\\\xD3\xCE\xCF\xB7\\");
  // `on` is `off` with only the safe-mode value flipped, so the two expectations differ in that
  // attribute alone.
  const std::string on = Replaced(off, "value=\"false\" key=\"EnableDownloaderSafeMode\"",
                                  "value=\"true\" key=\"EnableDownloaderSafeMode\"");
  struct Case {
    const char* name;
    std::string before;
    const char* button;
    // A reference is enough because `off` and `on` outlive the array.
    const std::string& after;
  } cases[] = {
      {"declared UTF-8, off", Replaced(utf8, plainDeclaration, "<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
       expected::kSafeModeOffButton, off},
      {"undeclared UTF-8, on", utf8, expected::kSafeModeOnButton, on},
      {"UTF-8 with standalone, off",
       Replaced(utf8, plainDeclaration, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"),
       expected::kSafeModeOffButton, off},
      {"saved by Notepad: UTF-8 with a byte-order mark, off", "\xEF\xBB\xBF" + utf8, expected::kSafeModeOffButton,
       off},
      {"declared gb2312, on", Replaced(gbk, plainDeclaration, "<?xml version=\"1.0\" encoding=\"gb2312\"?>"),
       expected::kSafeModeOnButton, on},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteWholeFile(LocalXml(), c.before));
    Start();
    Click(c.button);
    ClickApply();
    // The safe-mode notice comes before the CDN notice. Akamai is reported because only a
    // safe-mode button was clicked and Akamai is the initial CDN choice.
    EXPECT_EQ(NextMessage().text, expected::kSafeModeChanged);
    EXPECT_EQ(NextMessage().text, expected::kCdnSwitchedToAkamai);
    EXPECT_EQ(ReadWholeFile(LocalXml()), std::optional<std::string>(c.after));
    CloseAndExpectExitCodeZero();
  }
}

// The closing tag does not match its opening tag, so the file cannot be parsed. The expected
// result: the unreadable notice, the CDN still switched, and the file left byte for byte.
TEST_F(WexlorWindow, AnUnreadableLocalXmlIsReportedAndLeftAlone) {
  const std::string broken = "<Settings><Setting key=\"EnableDownloaderSafeMode\" value=\"true\"></Other></Settings>";
  ASSERT_TRUE(WriteWholeFile(LocalXml(), broken));
  Start();
  ClickApply();
  EXPECT_EQ(NextMessage().text, expected::kSafeModeFileUnreadable);
  EXPECT_EQ(NextMessage().text, expected::kCdnSwitchedToAkamai);
  EXPECT_EQ(ReadWholeFile(LocalXml()), std::optional<std::string>(broken));
  CloseAndExpectExitCodeZero();
}

// The registry names a directory that does not exist. The notice must end with that directory,
// trailing backslash included.
TEST_F(WexlorWindow, AFailedWriteShowsTheDirectoryAndKeepsRunning) {
  const std::string missing = caseDirectory_ + "NotThere\\";
  ASSERT_TRUE(SetOriginOpenCommand("\"" + missing + "Origin.exe\" \"%1\""));
  Start();
  ClickApply();
  EXPECT_EQ(NextMessage().text, expected::kProfileWriteFailed + missing);
  // WaitForExit yields nullopt while the process still runs, which is what EXPECT_FALSE checks
  // here.
  EXPECT_FALSE(process_.WaitForExit(300ms)) << "the program ended";
  EXPECT_TRUE(IsWindowEnabled(window_));
  CloseAndExpectExitCodeZero();
}

// Lists the plain file names in a directory. The cases use it to show that no temporary or backup
// file was left beside the file written.
std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A running client may keep EACore.ini open, letting others read and write it
// but not rename it.
TEST_F(WexlorWindow, ApplySwitchesTheCdnWhileTheClientHoldsItsProfileOpen) {
  ASSERT_TRUE(WriteWholeFile(EaCoreIni(), "[Feature]\r\nCdnOverride=lvlt\r\n"));
  // Sharing read and write but not delete is what forbids renaming the file while this handle is
  // open. The program therefore has to rewrite it in place.
  const HANDLE client = CreateFileA(EaCoreIni().c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  Start();
  ClickApply();
  EXPECT_EQ(NextMessage().text, expected::kCdnSwitchedToAkamai);
  ExpectNoMessageFor(500ms);
  // Released only after the notice, so the whole write happened while the file was held.
  CloseHandle(client);
  EXPECT_EQ(ReadWholeFile(EaCoreIni()), std::optional<std::string>("[Feature]\r\nCdnOverride=akamai\r\n"));
  EXPECT_EQ(NamesIn(originDirectory_), std::vector<std::string>{"EACore.ini"});
  CloseAndExpectExitCodeZero();
}

// Another program that opens a file without sharing it at all, as a virus
// scanner or the indexer may right after it changed, and lets go of it after
// a moment, from a thread of its own.
class HeldForAMoment {
 public:
  // Share mode 0 makes any other open of the file fail until the thread closes the handle after
  // `moment`. If the open itself failed, the thread has nothing to close.
  HeldForAMoment(const std::string& path, std::chrono::milliseconds moment)
      : handle_(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "cannot hold " << path;
    // The thread captures this. Deleting the copy operations also suppresses moves, so the object
    // stays where the thread expects it.
    releaser_ = std::thread([this, moment] {
      std::this_thread::sleep_for(moment);
      if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    });
  }
  HeldForAMoment(const HeldForAMoment&) = delete;
  HeldForAMoment& operator=(const HeldForAMoment&) = delete;
  // Leaving the holder's scope blocks until the file has been released.
  ~HeldForAMoment() { releaser_.join(); }

 private:
  HANDLE handle_;
  std::thread releaser_;
};

// Failing at once would block the switch for no lasting cause.
TEST_F(WexlorWindow, ApplyWaitsForAFileHeldForAMomentAfterTheClick) {
  // Each file is locked just before Apply is posted. The case expects the program to wait the hold
  // out rather than report a failure, then write both files with no extra files left behind.
  struct Case {
    const char* label;
    std::string path;
  } const cases[] = {
      {"local.xml", LocalXml()},
      {"EACore.ini", EaCoreIni()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both files are rewritten on every pass because the previous pass changed them.
    ASSERT_TRUE(WriteWholeFile(LocalXml(), testing::kRealisticLocalXml));
    ASSERT_TRUE(WriteWholeFile(EaCoreIni(), "[Feature]\r\nCdnOverride=lvlt\r\n"));
    Start();
    {
      const HeldForAMoment holder(c.path, 300ms);
      ClickApply();
      EXPECT_EQ(NextMessage().text, expected::kSafeModeChanged);
    }
    EXPECT_EQ(NextMessage().text, expected::kCdnSwitchedToAkamai);
    // The initial selection is safe mode off, so the realistic fixture must turn into its
    // safe-mode-off version.
    EXPECT_EQ(ReadWholeFile(LocalXml()), std::optional<std::string>(testing::kRealisticLocalXmlSafeModeOff));
    EXPECT_EQ(ReadWholeFile(EaCoreIni()), std::optional<std::string>("[Feature]\r\nCdnOverride=akamai\r\n"));
    EXPECT_EQ(NamesIn(originDirectory_), std::vector<std::string>{"EACore.ini"});
    EXPECT_EQ(NamesIn(programData_ + "\\Origin"), std::vector<std::string>{"local.xml"});
    CloseAndExpectExitCodeZero();
  }
}

// Without its own message the CDN message that follows would read as if both
// changes were made.
TEST_F(WexlorWindow, AReadOnlyLocalXmlIsReportedBeforeTheCdnMessage) {
  // The read-only attribute makes the program's write fail. The expected result: the write-failed
  // notice first, then the CDN notice, with local.xml unchanged and no extra file.
  ASSERT_TRUE(WriteWholeFile(LocalXml(), testing::kRealisticLocalXml));
  const std::wstring localXml = WideFromUtf8(LocalXml());
  ASSERT_TRUE(SetFileAttributesW(localXml.c_str(), FILE_ATTRIBUTE_READONLY));
  Start();
  ClickApply();
  EXPECT_EQ(NextMessage().text, expected::kSafeModeWriteFailed);
  EXPECT_EQ(NextMessage().text, expected::kCdnSwitchedToAkamai);
  EXPECT_EQ(ReadWholeFile(LocalXml()), std::optional<std::string>(testing::kRealisticLocalXml));
  EXPECT_EQ(NamesIn(programData_ + "\\Origin"), std::vector<std::string>{"local.xml"});
  CloseAndExpectExitCodeZero();
  // Restores the normal attribute before TearDown removes the case directory.
  SetFileAttributesW(localXml.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The directory from the registry ends in a backslash and the file name is
// appended with another one: here that makes a path of 250 characters.
TEST_F(WexlorWindow, ApplySwitchesTheCdnInAnInstallDirectoryWithALongPath) {
  // Worked example: the path is caseDirectory_ + N d's + "\" + "\EACore.ini" (11 characters), so N
  // = 250 - caseDirectory_.size() - 1 - 11. An 80-character case directory gives N = 158.
  constexpr std::size_t kPathLength = 250;
  const std::string tail = "\\EACore.ini";
  const std::string directory =
      caseDirectory_ + std::string(kPathLength - caseDirectory_.size() - 1 - tail.size(), 'd') + "\\";
  std::filesystem::create_directories(directory);
  ASSERT_TRUE(SetOriginOpenCommand("\"" + directory + "Origin.exe\" \"%1\""));
  const std::string eaCoreIni = directory + tail;
  // Confirms the arithmetic above before the program runs.
  ASSERT_EQ(eaCoreIni.size(), kPathLength);
  ASSERT_TRUE(WriteWholeFile(eaCoreIni, "[Feature]\r\nCdnOverride=lvlt\r\n"));
  Start();
  ClickApply();
  EXPECT_EQ(NextMessage().text, expected::kCdnSwitchedToAkamai);
  ExpectNoMessageFor(500ms);
  EXPECT_EQ(ReadWholeFile(eaCoreIni), std::optional<std::string>("[Feature]\r\nCdnOverride=akamai\r\n"));
  EXPECT_EQ(NamesIn(directory), std::vector<std::string>{"EACore.ini"});
  CloseAndExpectExitCodeZero();
}

// These are the two ways no install directory can be taken from the registry: the key is absent,
// or the command names no directory. In both, the program shows the notice, ends by itself with
// code zero, and writes no EACore.ini.
TEST_F(WexlorWindow, AnUnknownDirectoryShowsTheMessageAndEndsWithExitCodeZero) {
  struct Case {
    const char* name;
    const char* command;  // nullptr: the registry key is missing
  } cases[] = {
      {"key missing", nullptr},
      {"only the executable and quotes", "\"Origin.exe\" \"%1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the key SetUp wrote, so each case starts from a missing class.
    RemoveOriginClass();
    if (c.command) {
      ASSERT_TRUE(SetOriginOpenCommand(c.command));
    }
    Start();
    ClickApply();
    EXPECT_EQ(NextMessage().text, expected::kOriginPathUnreadable);
    EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
    EXPECT_FALSE(std::filesystem::exists(EaCoreIni()));
  }
}

TEST_F(WexlorWindow, EscapeEndsTheProgramWithExitCodeZero) {
  Start();
  // Escape is delivered to the Apply button, a child control, and the whole program must still end
  // with code zero.
  PostMessageA(Control(expected::kApplyButton), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
}

// SendInput goes to whichever window has the focus, so this runs on real keyboard input. The case
// expects two Tabs to move the focus from Akamai to Apply, Enter to run Apply, and the focus to
// return to Apply once the box is dismissed.
TEST_F(WexlorWindow, TheKeyboardAloneRunsApplyAndTheFocusComesBackAfterTheMessage) {
  Start();
  EXPECT_TRUE(WaitForKeyboardFocus(Control(expected::kAkamaiButton), kTimeout));
  ASSERT_TRUE(TypeKeys({VK_TAB, VK_TAB, VK_RETURN}));
  EXPECT_EQ(NextMessage().text, expected::kCdnSwitchedToAkamai);
  EXPECT_TRUE(WaitForKeyboardFocus(Control(expected::kApplyButton), kTimeout));
  ASSERT_TRUE(TypeKeys({VK_ESCAPE}));
  EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
}

TEST_F(WexlorWindow, AboutShowsNothingAndLeavesTheWindowUsable) {
  Start();
  // Posted, not sent, so the test would not block if a handler opened a modal box. It must then
  // see no box for 1.5 s and the window must still take clicks.
  PostMessageA(Control(expected::kAboutButton), BM_CLICK, 0, 0);
  ExpectNoMessageFor(1500ms);
  Click(expected::kLevel3Button);
  EXPECT_TRUE(IsChecked(Control(expected::kLevel3Button)));
  CloseAndExpectExitCodeZero();
}

}  // namespace
}  // namespace wexlor::e2e
