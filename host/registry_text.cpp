#include <windows.h>

#include "host/win32_host_services.h"

namespace wexlor {
namespace {

// A value that keeps changing size under us is given up after this many reads.
constexpr int kValueReadAttempts = 8;

struct RegistryValuePath {
  Text keyPath;
  Text valueName;
};

// Only a backslash that starts a character separates: in code page 936 the
// second byte of a double-byte character may be 0x5C as well. Without any
// separator the whole text names a value of the root key itself.
RegistryValuePath SplitAtLastBackslash(const Text& fullPath) {
  std::size_t lastBackslash = Text::npos;
  for (std::size_t pos = 0; pos < fullPath.size(); pos += CharLength(fullPath, pos)) {
    if (fullPath[pos] == '\\') lastBackslash = pos;
  }
  if (lastBackslash == Text::npos) return {Text(), fullPath};
  return {fullPath.substr(0, lastBackslash), fullPath.substr(lastBackslash + 1)};
}

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
  }
  return nullptr;
}

class OpenRegistryKey {
 public:
  OpenRegistryKey(HKEY root, const Text& keyPath) {
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  OpenRegistryKey(const OpenRegistryKey&) = delete;
  OpenRegistryKey& operator=(const OpenRegistryKey&) = delete;
  ~OpenRegistryKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }

  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool IsText(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ;
}

struct TextValue {
  DWORD type = REG_NONE;
  Text text;
};

// The size is asked first and the read repeated while someone else makes the
// value longer in between. The data counts only as far as the length the
// registry reports, so a value stored without its terminating zero still ends.
std::optional<TextValue> QueryTextValue(HKEY key, const Text& valueName) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  for (int attempt = 0; attempt < kValueReadAttempts && IsText(type); ++attempt) {
    Bytes data(size, '\0');
    DWORD length = size;
    const LONG status = RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &length);
    if (status == ERROR_MORE_DATA) {
      size = length;
      continue;
    }
    if (status != ERROR_SUCCESS || !IsText(type)) return std::nullopt;
    data.resize(length < data.size() ? length : data.size());
    return TextValue{type, ToText(data)};
  }
  return std::nullopt;
}

Text ExpandEnvironmentText(const Text& text) {
  const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (needed == 0) return Text();
  Bytes expanded(needed, '\0');
  const DWORD written = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), needed);
  if (written == 0 || written > needed) return Text();
  return ToText(expanded);
}

}  // namespace

Text Win32HostServices::ReadRegistryText(RegistryRoot root, const Text& fullPath) {
  const RegistryValuePath path = SplitAtLastBackslash(fullPath);
  const OpenRegistryKey key(RootKey(root), path.keyPath);
  if (key.Get() == nullptr) return Text();
  const std::optional<TextValue> value = QueryTextValue(key.Get(), path.valueName);
  if (!value) return Text();
  return value->type == REG_EXPAND_SZ ? ExpandEnvironmentText(value->text) : value->text;
}

}  // namespace wexlor
