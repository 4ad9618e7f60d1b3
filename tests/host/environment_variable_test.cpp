#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/wide_text.h"
#include "host/win32_host_services.h"

namespace wexlor {
namespace {

// The value comes from the process environment block, which is where a
// ProgramData outside the ANSI code page keeps its real characters.
TEST(ReadEnvironmentVariable, ReadsTheCurrentValue) {
  struct EnvironmentCase {
    const char* label;
    std::string assigned;  // UTF-8
    Text expected;
  } const cases[] = {
      {"set", "C:\\ProgramData", "C:\\ProgramData"},
      {"Chinese (中文)", "D:\\\xE4\xB8\xAD\xE6\x96\x87", "D:\\\xE4\xB8\xAD\xE6\x96\x87"},
      {"Hangul and an emoji (게임😀)", "D:\\\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80",
       "D:\\\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80"},
      {"longer than MAX_PATH", "D:\\" + std::string(400, 'p'), "D:\\" + std::string(400, 'p')},
      {"assigned empty", "", ""},
  };
  constexpr const wchar_t* kName = L"WEXLOR_TEST_VARIABLE";
  Win32HostServices host;
  for (const EnvironmentCase& c : cases) {
    ASSERT_TRUE(SetEnvironmentVariableW(kName, WideFromUtf8(c.assigned).c_str())) << c.label;
    EXPECT_EQ(host.ReadEnvironmentVariable("WEXLOR_TEST_VARIABLE"), c.expected) << c.label;
  }
  SetEnvironmentVariableW(kName, nullptr);
  EXPECT_EQ(host.ReadEnvironmentVariable("WEXLOR_TEST_VARIABLE"), "");
  EXPECT_EQ(host.ReadEnvironmentVariable("WEXLOR_TEST_NEVER_SET"), "");
}

}  // namespace
}  // namespace wexlor
