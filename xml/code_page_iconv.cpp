#include "xml/code_page.h"

#include "xml/utf8.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <string>
#include <type_traits>

namespace wexlor {
namespace {

constexpr ByteView kReplacementCharacterUtf8 = "\xEF\xBF\xBD";

struct IconvCloser {
  void operator()(iconv_t converter) const { iconv_close(converter); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

std::string CharsetName(unsigned codePage) {
  return codePage == kUtf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
}

IconvHandle OpenConverter(unsigned from, unsigned to) {
  iconv_t converter = iconv_open(CharsetName(to).c_str(), CharsetName(from).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(converter);
}

// Well-formed UTF-8 with every maximal subpart of an ill-formed sequence
// replaced by U+FFFD, which is what MultiByteToWideChar hands on.
std::string RepairUtf8(ByteView text) {
  std::string repaired;
  repaired.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const int length = Utf8SequenceLength(text.substr(pos));
    if (length > 0) {
      repaired.append(text.substr(pos, static_cast<std::size_t>(length)));
      pos += static_cast<std::size_t>(length);
    } else {
      repaired.append(kReplacementCharacterUtf8);
      pos += static_cast<std::size_t>(-length);
    }
  }
  return repaired;
}

struct Replacement {
  std::size_t skippedBytes;
  ByteView bytes;
};

// Runs all of `input` through `converter`. Where it stops at a sequence it
// cannot take, `replace` says how many input bytes to pass over and what to
// write instead.
template <typename ReplaceFunction>
std::string ConvertAll(iconv_t converter, ByteView input, ReplaceFunction replace) {
  std::string output;
  output.reserve(input.size() + input.size() / 2);
  char chunk[4096];
  auto* inPtr = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outPtr = chunk;
    std::size_t outLeft = sizeof chunk;
    const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    output.append(chunk, static_cast<std::size_t>(outPtr - chunk));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const Replacement replacement = replace(ByteView(inPtr, inLeft));
    output.append(replacement.bytes);
    inPtr += replacement.skippedBytes;
    inLeft -= replacement.skippedBytes;
  }
  // A stateful target may still owe the sequence that returns it to its
  // initial state.
  char* outPtr = chunk;
  std::size_t outLeft = sizeof chunk;
  iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
  output.append(chunk, static_cast<std::size_t>(outPtr - chunk));
  return output;
}

// Off Windows the UTF-16 stage is implicit; a UTF-16 unit the target lacks
// becomes one default character, so a character beyond the basic plane (a
// surrogate pair) becomes two.
Replacement ReplaceUnmappable(ByteView validUtf8) {
  const int length = Utf8SequenceLength(validUtf8);
  return {static_cast<std::size_t>(length), length == 4 ? "??" : "?"};
}

Replacement ReplaceUndecodable(ByteView) {
  return {1, kReplacementCharacterUtf8};
}

}  // namespace

Text ConvertCodePage(const Text& text, unsigned from, unsigned to) {
  std::string utf8;
  if (from == kUtf8CodePage) {
    utf8 = RepairUtf8(text);
  } else {
    IconvHandle decoder = OpenConverter(from, kUtf8CodePage);
    if (!decoder) return {};
    utf8 = ConvertAll(decoder.get(), text, ReplaceUndecodable);
  }
  if (to == kUtf8CodePage) return ToText(utf8);
  IconvHandle encoder = OpenConverter(kUtf8CodePage, to);
  if (!encoder) return {};
  return ToText(ConvertAll(encoder.get(), utf8, ReplaceUnmappable));
}

}  // namespace wexlor
