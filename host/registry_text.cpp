#include <windows.h>

#include "host/win32_host_services.h"

namespace wexlor {
namespace {

// A text that keeps outgrowing the buffer sized for it is given up after this
// many tries.
constexpr int kSizeAttempts = 8;

constexpr char kNotWritten = '*';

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

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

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
  for (int attempt = 0; attempt < kSizeAttempts && IsText(type); ++attempt) {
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

// The size the ANSI form reports cannot be taken as a byte count: Windows
// wants one byte more than it says, and Wine counts characters, so text with
// double-byte characters needs up to twice as many bytes. Twice the reported
// size covers both. Wine cuts a result that does not fit off without saying
// so, leaving it unterminated; the buffer starts out free of zero bytes, so a
// zero in it can only be the terminator written with a whole result, and
// without one the text is expanded again into a larger buffer.
Text ExpandEnvironmentText(const Text& text) {
  const DWORD reported = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (reported == 0) return Text();
  std::size_t capacity = 2 * static_cast<std::size_t>(reported);
  for (int attempt = 0; attempt < kSizeAttempts; ++attempt) {
    Bytes expanded(capacity, kNotWritten);
    const DWORD written =
        ExpandEnvironmentStringsA(text.c_str(), expanded.data(), static_cast<DWORD>(capacity));
    if (written == 0) return Text();
    if (written <= capacity && expanded.find('\0') != Bytes::npos) return ToText(expanded);
    capacity = written > capacity ? written : 2 * capacity;
  }
  return Text();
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
