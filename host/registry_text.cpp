#include <windows.h>

#include <algorithm>
#include <optional>

#include "host/wide_text.h"
#include "host/win32_host_services.h"

namespace wexlor {
namespace {

// A text that keeps outgrowing the buffer sized for it is given up after this
// many tries.
constexpr int kSizeAttempts = 8;

struct RegistryValuePath {
  std::wstring keyPath;
  std::wstring valueName;
};

// UTF-8 never holds a backslash byte inside another character, so the last
// backslash byte is the last backslash. Without any separator the whole text
// names a value of the root key itself.
RegistryValuePath SplitAtLastBackslash(const Text& fullPath) {
  const std::size_t lastBackslash = fullPath.rfind('\\');
  if (lastBackslash == Text::npos) return {std::wstring(), WideFromUtf8(fullPath)};
  return {WideFromUtf8(ByteView(fullPath).substr(0, lastBackslash)),
          WideFromUtf8(ByteView(fullPath).substr(lastBackslash + 1))};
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
  OpenRegistryKey(HKEY root, const std::wstring& keyPath) {
    if (RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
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
  std::wstring text;
};

// The characters up to the first zero: a value stored without its
// terminating zero, or with an odd byte count, still ends.
std::wstring CutAtFirstZero(std::wstring text) {
  const std::size_t zero = text.find(L'\0');
  if (zero != std::wstring::npos) text.resize(zero);
  return text;
}

// The size is asked first and the read repeated while someone else makes the
// value longer in between. The data counts only as far as the length the
// registry reports.
std::optional<TextValue> QueryTextValue(HKEY key, const std::wstring& valueName) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  for (int attempt = 0; attempt < kSizeAttempts && IsText(type); ++attempt) {
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    DWORD length = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LONG status = RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &length);
    if (status == ERROR_MORE_DATA) {
      size = length;
      continue;
    }
    if (status != ERROR_SUCCESS || !IsText(type)) return std::nullopt;
    data.resize(std::min<std::size_t>(length / sizeof(wchar_t), data.size()));
    return TextValue{type, CutAtFirstZero(std::move(data))};
  }
  return std::nullopt;
}

// The result's length, terminator included, is what the call reports; a
// variable that grows in between makes it report more than fits, and the
// text is expanded again into a buffer of that size.
std::wstring ExpandEnvironmentText(const std::wstring& text) {
  DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  for (int attempt = 0; attempt < kSizeAttempts && size > 0; ++attempt) {
    std::wstring expanded(size, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
    if (written == 0) return std::wstring();
    if (written <= size) return CutAtFirstZero(std::move(expanded));
    size = written;
  }
  return std::wstring();
}

}  // namespace

Text Win32HostServices::ReadRegistryText(RegistryRoot root, const Text& fullPath) {
  const RegistryValuePath path = SplitAtLastBackslash(fullPath);
  const OpenRegistryKey key(RootKey(root), path.keyPath);
  if (key.Get() == nullptr) return Text();
  const std::optional<TextValue> value = QueryTextValue(key.Get(), path.valueName);
  if (!value) return Text();
  return Utf8FromWide(value->type == REG_EXPAND_SZ ? ExpandEnvironmentText(value->text) : value->text);
}

}  // namespace wexlor
