#include "app/origin_directory.h"

namespace wexlor {
namespace {

constexpr char kOpenCommandPath[] = "SOFTWARE\\Classes\\origin\\shell\\open\\command\\";
constexpr char kExecutableAndArgument[] = "Origin.exe\" \"%1\"";

// Removes every match of `needle`, scanning by code page 936 characters so
// that a match never starts on the second byte of a double-byte character.
Text RemoveAll(ByteView text, ByteView needle) {
  Text result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, needle.size(), needle) == 0) {
      pos += needle.size();
      continue;
    }
    const std::size_t length = CharLength(text, pos);
    result.append(text.substr(pos, length));
    pos += length;
  }
  return result;
}

}  // namespace

Text GetOriginDirectory(HostServices& host) {
  const Text command = host.ReadRegistryText(RegistryRoot::LocalMachine, kOpenCommandPath);
  return RemoveAll(RemoveAll(command, kExecutableAndArgument), "\"");
}

}  // namespace wexlor
