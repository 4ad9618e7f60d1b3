// Hands arbitrary registry text to GetOriginDirectory, on a system whose code
// page is 936 and on one whose code page is not, and checks what any removal
// must keep: nothing is added, what goes is only executable-name and quote
// bytes, and no double quote stays where a character starts.

#include <cstddef>
#include <cstdint>

#include "app/fake_host.h"
#include "app/origin_directory.h"
#include "require.h"
#include "xml/code_page.h"
#include "xml/utf8.h"

namespace wexlor::fuzzing {
namespace {

constexpr ByteView kRemovableBytes = "Origin.exe\" %1";

// True when `directory` is `command` with some of its bytes taken out, each
// of them one of kRemovableBytes.
bool IsCommandLessRemovableBytes(ByteView command, ByteView directory) {
  std::size_t kept = 0;
  for (char c : command) {
    if (kept < directory.size() && directory[kept] == c) {
      ++kept;
    } else if (kRemovableBytes.find(c) == ByteView::npos) {
      return false;
    }
  }
  return kept == directory.size();
}

// In code page 936 a quote may be the second byte of a character, which the
// lookup keeps; in UTF-8 every quote byte is a quote.
bool HasQuoteWhereACharacterStarts(ByteView text, bool codePage936) {
  for (std::size_t pos = 0; pos < text.size(); pos += codePage936 ? CharLength(text, pos) : 1) {
    if (text[pos] == '"') return true;
  }
  return false;
}

bool IsValidUtf8(ByteView text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const int length = Utf8SequenceLength(text.substr(pos));
    if (length <= 0) return false;
    pos += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace
}  // namespace wexlor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wexlor;
  using namespace wexlor::fuzzing;
  if (size == 0) return 0;
  // The first byte picks the system; the registry hands the rest over as
  // UTF-8 text, which ends at its first zero byte and is always valid.
  const bool codePage936 = (data[0] & 1) != 0;
  const Text command = ToText(ByteView(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!IsValidUtf8(command)) return 0;
  testing::FakeHost host;
  host.ansiCodePage = codePage936 ? kGbkCodePage : 1252;
  host.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = command;

  const Text directory = GetOriginDirectory(host);
  Require(directory.size() <= command.size(), "the directory is never longer than the command");
  Require(IsValidUtf8(directory), "the directory is UTF-8 text");
  Require(IsCommandLessRemovableBytes(command, directory), "only executable-name and quote bytes are removed");
  const Text gbkDirectory = ConvertCodePage(directory, kUtf8CodePage, kGbkCodePage);
  const bool cutIn936 = codePage936 && ConvertCodePage(gbkDirectory, kGbkCodePage, kUtf8CodePage) == directory;
  Require(!HasQuoteWhereACharacterStarts(cutIn936 ? ByteView(gbkDirectory) : ByteView(directory), cutIn936),
          "every double quote is removed");
  Require(host.log.empty(), "the lookup only reads");
  return 0;
}
