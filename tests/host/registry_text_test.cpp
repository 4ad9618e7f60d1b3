/*
 * Checks ReadRegistryText on values the test writes itself under a ScratchRegistryKey. Store
 * writes each table row into its own numbered subkey, the host reads it back through the row's
 * path, and SameBytes compares the UTF-8 result with the expected text. Rows cover value types,
 * missing keys and values, data without a terminator or with an odd length, expansion of variables
 * set for the test, and names and data in several scripts. Every non-text type and every missing
 * key or value expects empty text.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/wide_text.h"
#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::SameBytes;
using test::ScratchRegistryKey;

// A null pointer rather than "", so Store can tell "store nothing" apart from "store under the
// case's own key".
constexpr const char* kNothingStored = nullptr;

struct RegistryCase {
  const char* label;
  // Where the value is stored, below the case's own key; "" for that key
  // itself, kNothingStored to store nothing at all.
  const char* storedKey;
  const char* storedName;  // "" for the default value
  // Passed to RegSetValueExW unchanged, while data is written as raw bytes, so a row can store
  // bytes that do not fit its type, such as an odd count or a missing terminator.
  DWORD type;
  Bytes data;
  // The full path given to ReadRegistryText, after the case's own key and a backslash.
  Text readPath;
  Text expected;
};

// The bytes the registry stores for a text: UTF-16, as the system keeps it.
Bytes Utf16(const std::string& utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  // The UTF-16 units are copied as raw bytes with no terminator: "abc" gives 3 units, so 6 bytes.
  return Bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// Appends one zero unit, so "abc" becomes 8 bytes; two such texts back to back store a zero in the
// middle.
Bytes WithTerminator(const std::string& utf8) { return Utf16(utf8) + Bytes(sizeof(wchar_t), '\0'); }

void Store(const std::string& keyPath, const RegistryCase& c) {
  HKEY key = nullptr;
  // The case key is created or opened with full access. An ASSERT here returns only from Store, so
  // the test still goes on to read the row.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, WideFromUtf8(keyPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << c.label;
  // For the missing-key row only the case key exists; the read then asks for NoSuchKey below it.
  if (c.storedKey != kNothingStored) {
    HKEY target = key;
    // A non-empty storedKey may name several levels, such as shell\open\command; RegCreateKeyExW
    // creates each missing level.
    if (*c.storedKey != '\0') {
      ASSERT_EQ(RegCreateKeyExW(key, WideFromUtf8(c.storedKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &target, nullptr),
                ERROR_SUCCESS)
          << c.label;
    }
    // An empty storedName sets the key's default value.
    EXPECT_EQ(RegSetValueExW(target, WideFromUtf8(c.storedName).c_str(), 0, c.type,
                             reinterpret_cast<const BYTE*>(c.data.data()), static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS)
        << c.label;
    // Only a subkey opened above is closed here; the case key is closed once, below.
    if (target != key) RegCloseKey(target);
  }
  RegCloseKey(key);
}

// Sets a variable of the process environment block, which is what
// ExpandEnvironmentStringsW reads, for the length of one test.
class ScopedEnvironmentBlockVariable {
 public:
  // Only this process's block changes. The name pointer is kept, not copied, so it must outlive
  // the object; the test passes string literals.
  ScopedEnvironmentBlockVariable(const wchar_t* name, const std::string& value) : name_(name) {
    SetEnvironmentVariableW(name, WideFromUtf8(value).c_str());
  }
  // Passing nullptr deletes the variable, so it is removed after the test rather than restored to
  // any earlier value.
  ~ScopedEnvironmentBlockVariable() { SetEnvironmentVariableW(name_, nullptr); }

 private:
  const wchar_t* name_;
};

TEST(ReadRegistryText, ReadsTextValuesAndNothingElse) {
  const ScratchRegistryKey scratch;
  // 100 000 ASCII characters become 200 000 UTF-16 bytes plus the 2-byte terminator.
  const std::string longAscii(100000, 'x');
  std::string longChinese;
  // 30 000 three-byte UTF-8 sequences: 90 000 bytes of UTF-8, 60 000 bytes of UTF-16.
  for (int i = 0; i < 30000; ++i) longChinese += "\xE4\xB8\xAD";  // 中
  // Expanded twice with "|" between, giving 12 001 characters, longer than any short fixed buffer
  // an expansion might start with.
  const std::string longVariable(6000, 'v');
  const ScopedEnvironmentBlockVariable root(L"WEXLOR_TEST_ROOT", "D:\\Games");
  const ScopedEnvironmentBlockVariable longOne(L"WEXLOR_TEST_LONG", longVariable);
  // 中文 and 게임😀: the second is in no ANSI code page of a Chinese system.
  const ScopedEnvironmentBlockVariable chinese(L"WEXLOR_TEST_CJK", "D:\\\xE4\xB8\xAD\xE6\x96\x87");
  const ScopedEnvironmentBlockVariable hangul(L"WEXLOR_TEST_HANGUL", "D:\\\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80");
  // Stored as REG_SZ, so the quotes and %1 must come back exactly as written.
  const char* const originCommand = "\"D:\\Games\\Origin\\Origin.exe\" \"%1\"";

  // The edge rows fix how text ends: "abc" plus one stray byte reads as "abc", "abc\0def\0" stops
  // at its first zero, data without a terminator is read to its end, and an unset variable stays
  // as written.
  const RegistryCase cases[] = {
      {"REG_SZ default value of a subkey", "shell\\open\\command", "", REG_SZ,
       WithTerminator(originCommand), "shell\\open\\command\\", originCommand},
      {"REG_SZ named value", "", "InstallDir", REG_SZ, WithTerminator("D:\\Games\\Origin"),
       "InstallDir", "D:\\Games\\Origin"},
      {"REG_SZ stored without its terminating zero", "", "", REG_SZ, Utf16("abc"), "", "abc"},
      {"REG_SZ stored with an odd byte count", "", "", REG_SZ, Utf16("abc") + 'x', "", "abc"},
      {"REG_SZ up to its first zero", "", "", REG_SZ, WithTerminator("abc") + WithTerminator("def"), "", "abc"},
      {"empty REG_SZ", "", "", REG_SZ, Bytes(), "", ""},
      {"REG_SZ of 100 000 bytes", "", "", REG_SZ, WithTerminator(longAscii), "", longAscii},
      {"REG_SZ of 30 000 Chinese characters", "", "", REG_SZ, WithTerminator(longChinese), "", longChinese},
      {"REG_SZ is not expanded", "", "", REG_SZ, WithTerminator("%WEXLOR_TEST_ROOT%\\Origin"), "",
       "%WEXLOR_TEST_ROOT%\\Origin"},
      {"REG_EXPAND_SZ is expanded", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_ROOT%\\Origin\\"), "", "D:\\Games\\Origin\\"},
      {"REG_EXPAND_SZ with a long expansion", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_LONG%|%WEXLOR_TEST_LONG%"), "",
       longVariable + "|" + longVariable},
      {"REG_EXPAND_SZ with Chinese text", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_CJK%\\\xE6\xB8\xB8\xE6\x88\x8F"), "",
       "D:\\\xE4\xB8\xAD\xE6\x96\x87\\\xE6\xB8\xB8\xE6\x88\x8F"},
      {"REG_EXPAND_SZ with Hangul and an emoji", "", "", REG_EXPAND_SZ, WithTerminator("%WEXLOR_TEST_HANGUL%\\"), "",
       "D:\\\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80\\"},
      {"REG_EXPAND_SZ stored without its terminating zero", "", "", REG_EXPAND_SZ,
       Utf16("%WEXLOR_TEST_ROOT%"), "", "D:\\Games"},
      {"REG_EXPAND_SZ naming an unset variable keeps it", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_UNSET%\\x"), "", "%WEXLOR_TEST_UNSET%\\x"},
      {"REG_DWORD whose bytes read as text", "", "", REG_DWORD, Bytes("abc\0", 4), "", ""},
      {"REG_BINARY holding text", "", "", REG_BINARY, WithTerminator("D:\\Games\\"), "", ""},
      {"REG_MULTI_SZ", "", "", REG_MULTI_SZ, WithTerminator("a") + WithTerminator("b") + WithTerminator(""), "",
       ""},
      {"missing key", kNothingStored, "", REG_SZ, Bytes(), "NoSuchKey\\", ""},
      {"missing named value", "", "Present", REG_SZ, WithTerminator("x"), "Absent", ""},
      {"missing default value beside a named one", "", "Present", REG_SZ, WithTerminator("x"), "",
       ""},
      // 乗 is 0x81 0x5C in code page 936: that 0x5C must not split the path.
      {"value name whose last character ends in 0x5C in code page 936", "", "k\xE4\xB9\x97", REG_SZ,
       WithTerminator("by name"), "k\xE4\xB9\x97", "by name"},
      {"Chinese key name", "\xE4\xB8\xAD\xE4\xB9\x97", "", REG_SZ, WithTerminator("by key"),
       "\xE4\xB8\xAD\xE4\xB9\x97\\", "by key"},
      {"Hangul key name", "\xEA\xB2\x8C\xEC\x9E\x84", "", REG_SZ, WithTerminator("by key"),
       "\xEA\xB2\x8C\xEC\x9E\x84\\", "by key"},
      {"Chinese text", "", "", REG_SZ, WithTerminator("D:\\\xE6\xB8\xB8\xE6\x88\x8F\\"), "",
       "D:\\\xE6\xB8\xB8\xE6\x88\x8F\\"},
      {"text with an emoji", "", "", REG_SZ, WithTerminator("D:\\\xF0\x9F\x98\x80\\"), "",
       "D:\\\xF0\x9F\x98\x80\\"},
  };

  Win32HostServices host;
  int index = 0;
  for (const RegistryCase& c : cases) {
    // Numbering starts at 1, so the first row goes to case1; each key remains until the
    // ScratchRegistryKey is destroyed.
    const std::string caseKey = scratch.Path() + "\\case" + std::to_string(++index);
    Store(caseKey, c);
    EXPECT_TRUE(SameBytes(
        host.ReadRegistryText(RegistryRoot::LocalMachine, caseKey + "\\" + c.readPath), c.expected))
        << c.label;
  }
}

}  // namespace
}  // namespace wexlor
