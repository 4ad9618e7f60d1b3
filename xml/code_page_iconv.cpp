#include "xml/code_page.h"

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

bool InRange(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or, as a
// negative number, the length of its maximal subpart: the longest start of a
// well-formed sequence, at least one byte. Windows replaces each maximal
// subpart by one U+FFFD, and so do we.
int Utf8SequenceLength(ByteView bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;   // overlong
    if (lead == 0xED) secondHigh = 0x9F;  // surrogates
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;   // overlong
    if (lead == 0xF4) secondHigh = 0x8F;  // beyond U+10FFFF
  } else {
    return -1;
  }
  int matched = 1;
  for (; matched < length && static_cast<std::size_t>(matched) < bytes.size(); ++matched) {
    const auto c = static_cast<unsigned char>(bytes[matched]);
    const bool fits = matched == 1 ? InRange(c, secondLow, secondHigh) : InRange(c, 0x80, 0xBF);
    if (!fits) break;
  }
  return matched == length ? length : -matched;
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
