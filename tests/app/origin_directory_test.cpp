#include <gtest/gtest.h>

#include "app/origin_directory.h"
#include "app/fake_host.h"

namespace wexlor {
namespace {

constexpr char kCommandKey[] = "SOFTWARE\\Classes\\origin\\shell\\open\\command\\";
constexpr unsigned kChinese = 936;
constexpr unsigned kWestern = 1252;

// The registry hands the command over in UTF-8, whatever the system's code page.
TEST(GetOriginDirectory, CutsTheExecutableAndQuotesFromTheOpenCommand) {
  struct Case {
    const char* name;
    unsigned ansiCodePage;
    const char* command;
    const char* directory;
  } cases[] = {
      {"usual", kChinese, "\"D:\\Games\\Origin\\Origin.exe\" \"%1\"", "D:\\Games\\Origin\\"},
      {"usual, Western system", kWestern, "\"D:\\Games\\Origin\\Origin.exe\" \"%1\"", "D:\\Games\\Origin\\"},
      {"spaces kept", kChinese, "\"C:\\Program Files (x86)\\Origin\\Origin.exe\" \"%1\" ",
       "C:\\Program Files (x86)\\Origin\\ "},
      {"lower-case file name keeps the rest", kChinese, "\"D:\\Games\\Origin\\origin.exe\" \"%1\"",
       "D:\\Games\\Origin\\origin.exe %1"},
      {"no argument", kChinese, "\"D:\\Games\\Origin\\Origin.exe\"", "D:\\Games\\Origin\\Origin.exe"},
      {"Chinese directory (游戏)", kChinese, "\"D:\\\xE6\xB8\xB8\xE6\x88\x8F\\Origin.exe\" \"%1\"",
       "D:\\\xE6\xB8\xB8\xE6\x88\x8F\\"},
      {"Chinese directory on a Western system", kWestern, "\"D:\\\xE6\xB8\xB8\xE6\x88\x8F\\Origin.exe\" \"%1\"",
       "D:\\\xE6\xB8\xB8\xE6\x88\x8F\\"},
      // 乗 is 0x81 0x5C in code page 936: its second byte is a backslash.
      {"second byte 0x5C (乗)", kChinese, "\"D:\\\xE4\xB9\x97\\Origin.exe\" \"%1\"", "D:\\\xE4\xB9\x97\\"},
      {"Hangul and an emoji, which code page 936 lacks (게임😀)", kChinese,
       "\"D:\\\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80\\Origin.exe\" \"%1\"",
       "D:\\\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80\\"},
      // The euro sign is 0x80 in code page 936, a byte that takes the next one
      // with it there, so the "O" behind it cannot start a match; a system
      // with another code page cuts by characters.
      {"euro sign before the name, code page 936", kChinese, "\"D:\\\xE2\x82\xACOrigin.exe\" \"%1\"",
       "D:\\\xE2\x82\xACOrigin.exe %1"},
      {"euro sign before the name, Western system", kWestern, "\"D:\\\xE2\x82\xACOrigin.exe\" \"%1\"",
       "D:\\\xE2\x82\xAC"},
      {"only marker and quotes", kChinese, "\"\"Origin.exe\" \"%1\"\"Origin.exe\" \"%1\"", ""},
      {"missing value", kChinese, "", ""},
      {"missing value, Western system", kWestern, "", ""},
  };
  for (const Case& c : cases) {
    testing::FakeHost host;
    host.ansiCodePage = c.ansiCodePage;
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
