// Hands arbitrary registry text to GetOriginDirectory and checks what any
// removal must keep: nothing is added, no double quote stays where a
// character starts, and what goes is only executable-name and quote bytes.

#include <cstddef>
#include <cstdint>

#include "app/fake_host.h"
#include "app/origin_directory.h"
#include "require.h"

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

bool HasQuoteWhereACharacterStarts(ByteView text) {
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
    if (text[pos] == '"') return true;
  }
  return false;
}

}  // namespace
}  // namespace wexlor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wexlor;
  using namespace wexlor::fuzzing;
  // The registry hands out text, which ends at its first zero byte.
  const Text command = ToText(ByteView(reinterpret_cast<const char*>(data), size));
  testing::FakeHost host;
  host.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = command;

  const Text directory = GetOriginDirectory(host);
  Require(directory.size() <= command.size(), "the directory is never longer than the command");
  Require(!HasQuoteWhereACharacterStarts(directory), "every double quote is removed");
  Require(IsCommandLessRemovableBytes(command, directory), "only executable-name and quote bytes are removed");
  Require(host.log.empty(), "the lookup only reads");
  return 0;
}
