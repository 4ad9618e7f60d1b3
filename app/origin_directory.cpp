#include "app/origin_directory.h"

#include <optional>

#include "xml/code_page.h"

namespace wexlor {
namespace {

constexpr char kOpenCommandPath[] = "SOFTWARE\\Classes\\origin\\shell\\open\\command\\";
constexpr char kExecutableAndArgument[] = "Origin.exe\" \"%1\"";

// The byte length of the character that starts at a position.
using CharacterLength = std::size_t (*)(ByteView text, std::size_t pos);

// Removes every match of `needle`, stepping through `text` one character at
// a time, so that a match never starts inside a character.
Text RemoveAll(ByteView text, ByteView needle, CharacterLength characterLength) {
  Text result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, needle.size(), needle) == 0) {
      pos += needle.size();
      continue;
    }
    const std::size_t length = characterLength(text, pos);
    result.append(text.substr(pos, length));
    pos += length;
  }
  return result;
}

Text RemoveExecutableAndQuotes(ByteView command, CharacterLength characterLength) {
  return RemoveAll(RemoveAll(command, kExecutableAndArgument, characterLength), "\"", characterLength);
}

// Both needles start with an ASCII byte, which in UTF-8 only ever stands for
// itself, so stepping byte by byte steps by characters.
std::size_t Utf8Step(ByteView, std::size_t) { return 1; }

// The command as a program whose texts are in code page 936 reads it, when
// that code page holds every character of it.
std::optional<Text> InCodePage936(const Text& command) {
  Text converted = ConvertCodePage(command, kUtf8CodePage, kGbkCodePage);
  if (ConvertCodePage(converted, kGbkCodePage, kUtf8CodePage) != command) return std::nullopt;
  return converted;
}

}  // namespace

// On a system whose code page is 936 the command is cut as it always was
// there, in that code page's characters, where a byte of 0x80 or above takes
// the next byte with it; everywhere else, and for a command that code page
// cannot hold, it is cut by characters.
Text GetOriginDirectory(HostServices& host) {
  const Text command = host.ReadRegistryText(RegistryRoot::LocalMachine, kOpenCommandPath);
  if (host.AnsiCodePage() == kGbkCodePage) {
    if (const std::optional<Text> gbk = InCodePage936(command)) {
      return ConvertCodePage(RemoveExecutableAndQuotes(*gbk, &CharLength), kGbkCodePage, kUtf8CodePage);
    }
  }
  return RemoveExecutableAndQuotes(command, &Utf8Step);
}

}  // namespace wexlor
