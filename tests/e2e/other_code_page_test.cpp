// The window on a system whose ANSI code page is not 936, an English or
// Western European Windows: every text must still read as Chinese, paths from
// the registry in the system's own code page must read right beside them, and
// the files must come out byte for byte as on a Chinese system.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "app/realistic_local_xml.h"
#include "host/wide_text.h"
#include "window_driver.h"

namespace wexlor::e2e {
namespace {

constexpr auto kTimeout = 20s;

// What the screen must show, as UTF-16.
constexpr wchar_t kWindowTitle[] = L"Wexlor 1.1";
constexpr wchar_t kNoticeTitle[] = L"\u63D0\u793A";  // 提示
// 安全下载模式配置修改成功
constexpr wchar_t kSafeModeChanged[] = L"\u5B89\u5168\u4E0B\u8F7D\u6A21\u5F0F\u914D\u7F6E\u4FEE\u6539\u6210\u529F";
// 游戏CDN已切换为Akamai\r\n\r\n重启Origin客户端生效
constexpr wchar_t kCdnSwitchedToAkamai[] =
    L"\u6E38\u620FCDN\u5DF2\u5207\u6362\u4E3AAkamai\r\n\r\n\u91CD\u542FOrigin\u5BA2\u6237\u7AEF\u751F\u6548";
// 写入失败,请检查路径是否错误/写入问题\r\n\r\n自动读取路径为:
constexpr wchar_t kProfileWriteFailed[] =
    L"\u5199\u5165\u5931\u8D25,\u8BF7\u68C0\u67E5\u8DEF\u5F84\u662F\u5426\u9519\u8BEF/\u5199\u5165\u95EE\u9898\r\n\r\n"
    L"\u81EA\u52A8\u8BFB\u53D6\u8DEF\u5F84\u4E3A:";
// 安全下载模式配置文件读取失败
constexpr wchar_t kSafeModeFileUnreadable[] =
    L"\u5B89\u5168\u4E0B\u8F7D\u6A21\u5F0F\u914D\u7F6E\u6587\u4EF6\u8BFB\u53D6\u5931\u8D25";
constexpr wchar_t kApplyButton[] = L"\u5E94\u7528";  // 应用
// The nine controls: CDN选择, Akamai(推荐), Level3, 自动选择, 安全下载模式,
// 关 - HTTP(推荐), 开 - SSL, 应用, 关于.
constexpr const wchar_t* kControlTexts[] = {
    L"CDN\u9009\u62E9",
    L"Akamai(\u63A8\u8350)",
    L"Level3",
    L"\u81EA\u52A8\u9009\u62E9",
    L"\u5B89\u5168\u4E0B\u8F7D\u6A21\u5F0F",
    L"\u5173 - HTTP(\u63A8\u8350)",
    L"\u5F00 - SSL",
    kApplyButton,
    L"\u5173\u4E8E",
};

// A folder name with a character that this code page has and ASCII lacks.
constexpr wchar_t kAccentedFolder[] = L"Caf\u00E9";  // Café

// The form a program on this system passes the text to the ANSI calls in.
std::string ToAnsi(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                      nullptr);
  return result;
}

std::string Utf8(const std::filesystem::path& path) { return Utf8FromWide(path.wstring()); }

class OtherCodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(GetACP(), 936u) << "this suite must run under a code page other than 936";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    caseDirectory_ = std::filesystem::path(temp) / "wexlor-e2e" / test->name();
    std::filesystem::remove_all(caseDirectory_);
    originDirectory_ = caseDirectory_ / kAccentedFolder / "Origin";
    programData_ = caseDirectory_ / kAccentedFolder / "ProgramData";
    std::filesystem::create_directories(originDirectory_);
    std::filesystem::create_directories(programData_ / "Origin");
    ASSERT_NE(ToAnsi(kAccentedFolder), "Caf?") << "the system's code page lacks the accented letter";
  }

  void TearDown() override {
    RemoveOriginClass();
    process_ = Process();
    std::error_code ignored;
    std::filesystem::remove_all(caseDirectory_, ignored);
  }

  // A directory as the open command names it: with its trailing backslash.
  static std::wstring WithBackslash(const std::filesystem::path& directory) { return directory.wstring() + L"\\"; }

  void StartWithOriginIn(const std::wstring& directory) {
    ASSERT_TRUE(SetOriginOpenCommand(Utf8FromWide(L"\"" + directory + L"Origin.exe\" \"%1\"")));
    process_ = Launch(WexlorExecutable(), {{"ProgramData", Utf8(programData_)}});
    ASSERT_TRUE(process_.Started());
    window_ = WaitForWindow(process_.Id(), "Wexlor 1.1", kTimeout);
    ASSERT_NE(window_, nullptr) << "the window did not appear";
  }

  void ClickApply() { PostMessageW(FindControl(window_, std::wstring(kApplyButton)), BM_CLICK, 0, 0); }

  std::wstring NextMessage() {
    std::optional<MessageBoxSeen> box = WaitForMessageBox(process_.Id(), kTimeout);
    EXPECT_TRUE(box) << "no message box appeared";
    if (!box) return {};
    EXPECT_EQ(box->wideTitle, kNoticeTitle);
    Dismiss(*box);
    return box->wideText;
  }

  void CloseAndExpectExitCodeZero() {
    PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(process_.WaitForExit(kTimeout), 0u);
  }

  std::filesystem::path caseDirectory_;
  std::filesystem::path originDirectory_;
  std::filesystem::path programData_;
  Process process_;
  HWND window_ = nullptr;
};

TEST_F(OtherCodePage, TheWindowReadsAsChinese) {
  StartWithOriginIn(WithBackslash(originDirectory_));
  EXPECT_EQ(WideWindowText(window_), kWindowTitle);
  for (const wchar_t* text : kControlTexts) {
    EXPECT_NE(FindControl(window_, std::wstring(text)), nullptr) << "no control reads " << ToAnsi(text);
  }

  if (const char* screenshot = std::getenv("WEXLOR_SCREENSHOT")) {
    EXPECT_TRUE(process_.WaitUntilIdle(kTimeout));
    EXPECT_TRUE(SaveWindowBitmap(window_, screenshot));
  }
  CloseAndExpectExitCodeZero();
}

TEST_F(OtherCodePage, ApplyReadsAsChineseAndWritesTheSameBytesAsOnAChineseSystem) {
  // The client's settings, saved as UTF-8 without a declaration, with the
  // download folder named in Chinese (游戏); Wexlor writes them back in code
  // page 936, the same bytes as on a system whose code page is 936.
  const std::string folder = "C:\\Program Files (x86)\\Origin Games\\";
  std::string before = testing::kRealisticLocalXml;
  before.replace(before.find(folder), folder.size(), "D:\\\xE6\xB8\xB8\xE6\x88\x8F\\");
  std::string after = testing::kRealisticLocalXmlSafeModeOff;
  after.replace(after.find(folder), folder.size(), "D:\\\xD3\xCE\xCF\xB7\\");
  ASSERT_TRUE(WriteWholeFile(Utf8(programData_ / "Origin" / "local.xml"), before));

  StartWithOriginIn(WithBackslash(originDirectory_));
  ClickApply();
  EXPECT_EQ(NextMessage(), kSafeModeChanged);
  EXPECT_EQ(NextMessage(), kCdnSwitchedToAkamai);
  EXPECT_EQ(ReadWholeFile(Utf8(programData_ / "Origin" / "local.xml")), after);
  EXPECT_EQ(ReadWholeFile(Utf8(originDirectory_ / "EACore.ini")),
            "[Feature]\r\nCdnOverride=akamai\r\n");
  CloseAndExpectExitCodeZero();
}

// A local.xml without a declaration that a program of this system wrote in
// its own code page: read as code page 936 and written back under the gb2312
// declaration, its characters would turn into others; here "Ren\xE9" (René)
// would lose its last letter and the backslash after it, which E9 5C makes
// one character in code page 936. It is refused and left as it is.
TEST_F(OtherCodePage, AnUndeclaredLocalXmlInThisCodePageIsRefusedAndLeftAlone) {
  const std::string folder = "C:\\Program Files (x86)\\Origin Games\\";
  std::string before = testing::kRealisticLocalXml;
  before.replace(before.find(folder), folder.size(), "C:\\Users\\Ren\xE9\\Games\\");
  const std::string localXml = Utf8(programData_ / "Origin" / "local.xml");
  ASSERT_TRUE(WriteWholeFile(localXml, before));

  StartWithOriginIn(WithBackslash(originDirectory_));
  ClickApply();
  EXPECT_EQ(NextMessage(), kSafeModeFileUnreadable);
  EXPECT_EQ(NextMessage(), kCdnSwitchedToAkamai);
  EXPECT_EQ(ReadWholeFile(localXml), before);
  CloseAndExpectExitCodeZero();
}

TEST_F(OtherCodePage, AFailedWriteShowsTheChineseTextAndTheDirectoryBothReadable) {
  const std::wstring missing = WithBackslash(caseDirectory_ / kAccentedFolder / "NotThere");
  StartWithOriginIn(missing);
  ClickApply();
  EXPECT_EQ(NextMessage(), kProfileWriteFailed + missing);
  CloseAndExpectExitCodeZero();
}

}  // namespace
}  // namespace wexlor::e2e
