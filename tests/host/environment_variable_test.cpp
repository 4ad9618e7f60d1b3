#include <gtest/gtest.h>

#include <cstdlib>

#include "host/win32_host_services.h"

namespace wexlor {
namespace {

// getenv reads the C library's copy of the environment, which _putenv_s
// changes; an empty assignment removes the variable there.
TEST(ReadEnvironmentVariable, ReadsTheCurrentValue) {
  struct EnvironmentCase {
    const char* label;
    const char* assigned;
    Text expected;
  } const cases[] = {
      {"set", "C:\\ProgramData", "C:\\ProgramData"},
      {"double-byte value", "D:\\\xD6\xD0\xCE\xC4", "D:\\\xD6\xD0\xCE\xC4"},
      {"assigned empty", "", ""},
  };
  constexpr const char* kName = "WEXLOR_TEST_VARIABLE";
  Win32HostServices host;
  for (const EnvironmentCase& c : cases) {
    ASSERT_EQ(_putenv_s(kName, c.assigned), 0) << c.label;
    EXPECT_EQ(host.ReadEnvironmentVariable(kName), c.expected) << c.label;
  }
  EXPECT_EQ(host.ReadEnvironmentVariable("WEXLOR_TEST_NEVER_SET"), "");
}

}  // namespace
}  // namespace wexlor
