#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::SameBytes;
using test::ScratchRegistryKey;

constexpr const char* kNothingStored = nullptr;

struct RegistryCase {
  const char* label;
  // Where the value is stored, below the case's own key; "" for that key
  // itself, kNothingStored to store nothing at all.
  const char* storedKey;
  const char* storedName;  // "" for the default value
  DWORD type;
  Bytes data;
  // The full path given to ReadRegistryText, after the case's own key and a backslash.
  Text readPath;
  Text expected;
};

Bytes WithTerminator(const std::string& text) { return Bytes(text) + '\0'; }

void Store(const std::string& keyPath, const RegistryCase& c) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << c.label;
  if (c.storedKey != kNothingStored) {
    HKEY target = key;
    if (*c.storedKey != '\0') {
      ASSERT_EQ(RegCreateKeyExA(key, c.storedKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target,
                                nullptr),
                ERROR_SUCCESS)
          << c.label;
    }
    EXPECT_EQ(RegSetValueExA(target, c.storedName, 0, c.type,
                             reinterpret_cast<const BYTE*>(c.data.data()),
                             static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS)
        << c.label;
    if (target != key) RegCloseKey(target);
  }
  RegCloseKey(key);
}

// Sets a variable of the process environment block, which is what
// ExpandEnvironmentStringsA reads, for the length of one test.
class ScopedEnvironmentBlockVariable {
 public:
  ScopedEnvironmentBlockVariable(const char* name, const std::string& value) : name_(name) {
    SetEnvironmentVariableA(name, value.c_str());
  }
  ~ScopedEnvironmentBlockVariable() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

TEST(ReadRegistryText, ReadsTextValuesAndNothingElse) {
  const ScratchRegistryKey scratch;
  const std::string longAscii(100000, 'x');
  std::string longDoubleByte;
  for (int i = 0; i < 30000; ++i) longDoubleByte += "\xD6\xD0";  // 中
  const std::string longVariable(6000, 'v');
  const ScopedEnvironmentBlockVariable root("WEXLOR_TEST_ROOT", "D:\\Games");
  const ScopedEnvironmentBlockVariable longOne("WEXLOR_TEST_LONG", longVariable);
  const ScopedEnvironmentBlockVariable doubleByte("WEXLOR_TEST_CJK", "D:\\\xD6\xD0\xCE\xC4");
  const char* const originCommand = "\"D:\\Games\\Origin\\Origin.exe\" \"%1\"";

  const RegistryCase cases[] = {
      {"REG_SZ default value of a subkey", "shell\\open\\command", "", REG_SZ,
       WithTerminator(originCommand), "shell\\open\\command\\", originCommand},
      {"REG_SZ named value", "", "InstallDir", REG_SZ, WithTerminator("D:\\Games\\Origin"),
       "InstallDir", "D:\\Games\\Origin"},
      {"REG_SZ stored without its terminating zero", "", "", REG_SZ, Bytes("abc"), "", "abc"},
      {"REG_SZ up to its first zero", "", "", REG_SZ, Bytes("abc\0def\0", 8), "", "abc"},
      {"empty REG_SZ", "", "", REG_SZ, Bytes(), "", ""},
      {"REG_SZ of 100 000 bytes", "", "", REG_SZ, WithTerminator(longAscii), "", longAscii},
      {"REG_SZ of 30 000 double-byte characters", "", "", REG_SZ, WithTerminator(longDoubleByte),
       "", longDoubleByte},
      {"REG_SZ is not expanded", "", "", REG_SZ, WithTerminator("%WEXLOR_TEST_ROOT%\\Origin"), "",
       "%WEXLOR_TEST_ROOT%\\Origin"},
      {"REG_EXPAND_SZ is expanded", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_ROOT%\\Origin\\"), "", "D:\\Games\\Origin\\"},
      {"REG_EXPAND_SZ with a long expansion", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_LONG%|%WEXLOR_TEST_LONG%"), "",
       longVariable + "|" + longVariable},
      {"REG_EXPAND_SZ with double-byte text", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_CJK%\\\xD3\xCE\xCF\xB7"), "",
       "D:\\\xD6\xD0\xCE\xC4\\\xD3\xCE\xCF\xB7"},
      {"REG_EXPAND_SZ stored without its terminating zero", "", "", REG_EXPAND_SZ,
       Bytes("%WEXLOR_TEST_ROOT%"), "", "D:\\Games"},
      {"REG_EXPAND_SZ naming an unset variable keeps it", "", "", REG_EXPAND_SZ,
       WithTerminator("%WEXLOR_TEST_UNSET%\\x"), "", "%WEXLOR_TEST_UNSET%\\x"},
      {"REG_DWORD whose bytes read as text", "", "", REG_DWORD, Bytes("abc\0", 4), "", ""},
      {"REG_BINARY holding text", "", "", REG_BINARY, WithTerminator("D:\\Games\\"), "", ""},
      {"REG_MULTI_SZ", "", "", REG_MULTI_SZ, Bytes("a\0b\0\0", 5), "", ""},
      {"missing key", kNothingStored, "", REG_SZ, Bytes(), "NoSuchKey\\", ""},
      {"missing named value", "", "Present", REG_SZ, WithTerminator("x"), "Absent", ""},
      {"missing default value beside a named one", "", "Present", REG_SZ, WithTerminator("x"), "",
       ""},
      // 0x95 0x5C is one character: the 0x5C in it must not split the path.
      {"value name whose last character ends in 0x5C", "", "k\x95\x5C", REG_SZ,
       WithTerminator("by name"), "k\x95\x5C", "by name"},
      {"double-byte key name", "\xD6\xD0\x95\x5C", "", REG_SZ, WithTerminator("by key"),
       "\xD6\xD0\x95\x5C\\", "by key"},
      {"double-byte text", "", "", REG_SZ, WithTerminator("D:\\\xD3\xCE\xCF\xB7\\"), "",
       "D:\\\xD3\xCE\xCF\xB7\\"},
  };

  Win32HostServices host;
  int index = 0;
  for (const RegistryCase& c : cases) {
    const std::string caseKey = scratch.Path() + "\\case" + std::to_string(++index);
    Store(caseKey, c);
    EXPECT_TRUE(SameBytes(
        host.ReadRegistryText(RegistryRoot::LocalMachine, caseKey + "\\" + c.readPath), c.expected))
        << c.label;
  }
}

}  // namespace
}  // namespace wexlor
