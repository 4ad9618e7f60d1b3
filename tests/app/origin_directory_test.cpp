#include <gtest/gtest.h>

#include "app/origin_directory.h"
#include "app/fake_host.h"

namespace wexlor {
namespace {

constexpr char kCommandKey[] = "SOFTWARE\\Classes\\origin\\shell\\open\\command\\";

TEST(GetOriginDirectory, CutsTheExecutableAndQuotesFromTheOpenCommand) {
  struct Case {
    const char* name;
    const char* command;
    const char* directory;
  } cases[] = {
      {"usual", "\"D:\\Games\\Origin\\Origin.exe\" \"%1\"", "D:\\Games\\Origin\\"},
      {"spaces kept", "\"C:\\Program Files (x86)\\Origin\\Origin.exe\" \"%1\" ",
       "C:\\Program Files (x86)\\Origin\\ "},
      {"lower-case file name keeps the rest", "\"D:\\Games\\Origin\\origin.exe\" \"%1\"",
       "D:\\Games\\Origin\\origin.exe %1"},
      {"no argument", "\"D:\\Games\\Origin\\Origin.exe\"", "D:\\Games\\Origin\\Origin.exe"},
      {"double-byte directory", "\"D:\\\xD3\xCE\xCF\xB7\\Origin.exe\" \"%1\"",
       "D:\\\xD3\xCE\xCF\xB7\\"},
      {"only marker and quotes", "\"\"Origin.exe\" \"%1\"\"Origin.exe\" \"%1\"", ""},
      {"missing value", "", ""},
      // 0x81 takes the next byte with it, so neither the "O" behind it nor a
      // quote there can start a match.
      {"match never starts on a second byte", "\x81Origin.exe\" \"%1\"", "\x81Origin.exe %1"},
      {"quote as second byte is kept", "\x81\"D:\\\"", "\x81\"D:\\"},
  };
  for (const Case& c : cases) {
    testing::FakeHost host;
    host.registry[kCommandKey] = c.command;
    EXPECT_EQ(GetOriginDirectory(host), c.directory) << c.name;
  }
}

TEST(GetOriginDirectory, ReadsOnlyTheDefaultValueOfTheOpenCommandKey) {
  testing::FakeHost host;
  host.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command"] = "\"D:\\Origin.exe\" \"%1\"";
  EXPECT_EQ(GetOriginDirectory(host), "");
}

}  // namespace
}  // namespace wexlor
