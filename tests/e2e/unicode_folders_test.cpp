// Apply with the client installed, and ProgramData kept, in folders whose
// names the system's ANSI code page may not hold: Chinese on a Western
// system, Hangul and an emoji everywhere, and on a Chinese system a character
// whose second byte in code page 936 is a backslash's. Built into both
// end-to-end suites, so it runs under code page 936 and under another.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "app/realistic_local_xml.h"
#include "expected_texts.h"
#include "host/wide_text.h"
#include "window_driver.h"

namespace wexlor::e2e {
namespace {

constexpr auto kTimeout = 20s;

struct Folder {
  const char* label;
  const wchar_t* name;
};

constexpr Folder kFolders[] = {
    {"Chinese", L"\u6E38\u620F"},                  // 游戏
    {"Hangul", L"\uAC8C\uC784"},                   // 게임
    {"an emoji", L"Games \U0001F3AE"},             // 🎮, a surrogate pair in UTF-16
    {"a second byte 0x5C in code page 936", L"\u4E57\u8868"},  // 乗表: 0x81 0x5C, 0xB1 0xED
};

std::string Utf8(const std::filesystem::path& path) { return Utf8FromWide(path.wstring()); }

class UnicodeFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    caseDirectory_ = std::filesystem::path(temp) / L"wexlor-e2e-unicode";
    std::filesystem::remove_all(caseDirectory_);
  }

  void TearDown() override {
    RemoveOriginClass();
    process_ = Process();
    std::error_code ignored;
    std::filesystem::remove_all(caseDirectory_, ignored);
  }

  // The client in <folder>\Origin, ProgramData in <folder>\ProgramData.
  void StartWith(const std::filesystem::path& originDirectory, const std::filesystem::path& programData) {
    ASSERT_TRUE(SetOriginOpenCommand("\"" + Utf8(originDirectory) + "\\Origin.exe\" \"%1\""));
    process_ = Launch(WexlorExecutable(), {{"ProgramData", Utf8(programData)}});
    ASSERT_TRUE(process_.Started());
    window_ = WaitForWindow(process_.Id(), expected::kWindowTitle, kTimeout);
    ASSERT_NE(window_, nullptr) << "the window did not appear";
  }

  std::string ApplyAndReadNextMessage() {
    PostMessageW(FindControl(window_, expected::kApplyButton), BM_CLICK, 0, 0);
    return NextMessage();
  }

  std::string NextMessage() {
    std::optional<MessageBoxSeen> box = WaitForMessageBox(process_.Id(), kTimeout);
    EXPECT_TRUE(box) << "no message box appeared";
    if (!box) return {};
    EXPECT_EQ(box->title, expected::kNoticeTitle);
    Dismiss(*box);
    return box->text;
  }

  void CloseAndExpectExitCodeZero() {
    PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
  }

  std::filesystem::path caseDirectory_;
  Process process_;
  HWND window_ = nullptr;
};

TEST_F(UnicodeFolders, ApplyChangesBothFilesAndSaysSo) {
  for (const Folder& folder : kFolders) {
    SCOPED_TRACE(folder.label);
    const std::filesystem::path base = caseDirectory_ / folder.name;
    const std::filesystem::path origin = base / L"Origin";
    const std::filesystem::path programData = base / L"ProgramData";
    std::filesystem::create_directories(origin);
    std::filesystem::create_directories(programData / L"Origin");
    ASSERT_TRUE(WriteWholeFile(Utf8(programData / L"Origin" / L"local.xml"), testing::kRealisticLocalXml));
    ASSERT_TRUE(WriteWholeFile(Utf8(origin / L"EACore.ini"), "[Feature]\r\nCdnOverride=lvlt\r\n"));

    StartWith(origin, programData);
    EXPECT_EQ(ApplyAndReadNextMessage(), expected::kSafeModeChanged);
    EXPECT_EQ(NextMessage(), expected::kCdnSwitchedToAkamai);
    EXPECT_EQ(ReadWholeFile(Utf8(programData / L"Origin" / L"local.xml")),
              std::string(testing::kRealisticLocalXmlSafeModeOff));
    EXPECT_EQ(ReadWholeFile(Utf8(origin / L"EACore.ini")), "[Feature]\r\nCdnOverride=akamai\r\n");
    CloseAndExpectExitCodeZero();
  }
}

// The message names the folder as it is, not as question marks.
TEST_F(UnicodeFolders, AFailedWriteShowsTheFolderAsItIsNamed) {
  for (const Folder& folder : kFolders) {
    SCOPED_TRACE(folder.label);
    const std::filesystem::path missing = caseDirectory_ / folder.name / L"NotThere";
    StartWith(missing, caseDirectory_ / L"NoProgramData");
    EXPECT_EQ(ApplyAndReadNextMessage(), expected::kProfileWriteFailed + Utf8(missing) + "\\");
    CloseAndExpectExitCodeZero();
  }
}

}  // namespace
}  // namespace wexlor::e2e
