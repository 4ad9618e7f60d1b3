#include "xml/code_page.h"

#include "xml/byte_routines.h"
#include "xml/utf8.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace wexlor {
namespace {

constexpr ByteView kReplacementCharacterUtf8 = "\xEF\xBF\xBD";
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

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

std::string EncodeUtf8(char32_t character) {
  std::string bytes;
  if (character < 0x800) {
    bytes += static_cast<char>(0xC0 | (character >> 6));
  } else {
    bytes += static_cast<char>(0xE0 | (character >> 12));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  }
  bytes += static_cast<char>(0x80 | (character & 0x3F));
  return bytes;
}

// What iconv makes of each character of the basic plane, asked once per
// process: converting a large document through iconv costs many times more
// than parsing it. An entry holds a single byte as it is (0x80 at most), a
// two-byte form as lead byte times 256 plus trail byte (code page 936 has no
// lead byte 0xFF), kNotInGbk for a character that iconv cannot convert, or
// kAskIconv for any other answer, which is then asked for each time.
constexpr std::uint16_t kNotInGbk = 0;
constexpr std::uint16_t kAskIconv = 0xFFFF;
using GbkTable = std::array<std::uint16_t, 0x10000>;

GbkTable BuildGbkTable() {
  GbkTable table;
  table.fill(kAskIconv);
  IconvHandle encoder = OpenConverter(kUtf8CodePage, kGbkCodePage);
  if (!encoder) return table;
  for (char32_t character = 0x80; character < 0x10000; ++character) {
    if (character >= 0xD800 && character <= 0xDFFF) continue;  // no UTF-8 form
    std::string input = EncodeUtf8(character);
    char output[8] = {};
    char* inPtr = input.data();
    std::size_t inLeft = input.size();
    char* outPtr = output;
    std::size_t outLeft = sizeof output;
    const std::size_t result = iconv(encoder.get(), &inPtr, &inLeft, &outPtr, &outLeft);
    const auto written = static_cast<std::size_t>(outPtr - output);
    const auto first = static_cast<unsigned char>(output[0]);
    const auto second = static_cast<unsigned char>(output[1]);
    if (result == static_cast<std::size_t>(-1)) {
      table[character] = kNotInGbk;
    } else if (written == 1 && first != 0 && first <= 0x80) {
      table[character] = first;
    } else if (written == 2 && first > 0x80 && first != 0xFF) {
      table[character] = static_cast<std::uint16_t>(first << 8 | second);
    }
  }
  return table;
}

// Static storage: the table belongs to the process, not to any document.
const GbkTable& BasicPlaneToGbk() {
  static const GbkTable table = BuildGbkTable();
  return table;
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of a well-formed two- or three-byte sequence at `bytes` that
// needs no closer look (no overlong form, no surrogate), or 0: every other
// sequence is measured by Utf8SequenceLength.
std::size_t PlainSequenceLength(const unsigned char* bytes, std::size_t available) {
  const unsigned char lead = bytes[0];
  if (lead >= 0xC2 && lead <= 0xDF && available >= 2 && IsContinuation(bytes[1])) return 2;
  const bool plainLead = (lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF;
  if (plainLead && available >= 3 && IsContinuation(bytes[1]) && IsContinuation(bytes[2])) return 3;
  return 0;
}

// The character of the well-formed two- or three-byte sequence at `bytes`.
char32_t DecodeBasicPlane(const unsigned char* bytes, std::size_t length) {
  if (length == 2) return static_cast<char32_t>(bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F);
  return static_cast<char32_t>(bytes[0] & 0x0F) << 12 | static_cast<char32_t>(bytes[1] & 0x3F) << 6 |
         (bytes[2] & 0x3F);
}

}  // namespace

void ConvertUtf8ToGbk(Bytes& text) {
  const std::size_t firstHighByte = FindHighByte(text);
  if (firstHighByte == ByteView::npos) return;
  const GbkTable& table = BasicPlaneToGbk();
  // Each character is written where the text has already been read: no
  // character takes more bytes in code page 936 than in UTF-8, so the write
  // position never overtakes the read position.
  auto* begin = reinterpret_cast<unsigned char*>(text.data());
  const unsigned char* read = begin + firstHighByte;
  const unsigned char* end = begin + text.size();
  unsigned char* write = begin + firstHighByte;
  // Characters the table does not hold go through iconv one by one.
  IconvHandle encoder;
  while (read != end) {
    if (*read < 0x80) {
      // ASCII moves eight bytes at a time; each word is read before it is
      // written, so a write never reaches a byte still to be read.
      for (std::uint64_t word; end - read >= 8; read += 8, write += 8) {
        std::memcpy(&word, read, sizeof word);
        if ((word & kHighBits) != 0) break;
        std::memcpy(write, &word, sizeof word);
      }
      while (read != end && *read < 0x80) *write++ = *read++;
      continue;
    }
    const auto available = static_cast<std::size_t>(end - read);
    std::size_t length = PlainSequenceLength(read, available);
    if (length == 0) {
      const int measured = Utf8SequenceLength(ByteView(reinterpret_cast<const char*>(read), available));
      if (measured < 0) {
        // Read as U+FFFD, as Windows reads it, which code page 936 lacks.
        *write++ = '?';
        read += -measured;
        continue;
      }
      length = static_cast<std::size_t>(measured);
    }
    const std::uint16_t code = length == 4 ? kAskIconv : table[DecodeBasicPlane(read, length)];
    if (code == kAskIconv) {
      if (!encoder) encoder = OpenConverter(kUtf8CodePage, kGbkCodePage);
      const ByteView sequence(reinterpret_cast<const char*>(read), length);
      const std::string converted = encoder ? ConvertAll(encoder.get(), sequence, ReplaceUnmappable) : "";
      read += length;
      // One character of a double-byte code page, or the two bytes that
      // replace a pair of UTF-16 units: never more than the sequence took.
      // Should a code page ever write more, the text makes room.
      if (converted.size() > static_cast<std::size_t>(read - write)) {
        const auto writeAt = static_cast<std::size_t>(write - begin);
        text.replace(writeAt, static_cast<std::size_t>(read - write), converted);
        begin = reinterpret_cast<unsigned char*>(text.data());
        write = begin + writeAt + converted.size();
        read = write;
        end = begin + text.size();
        continue;
      }
      for (char c : converted) *write++ = static_cast<unsigned char>(c);
      continue;
    }
    read += length;
    if (code == kNotInGbk) {
      *write++ = '?';
    } else if (code <= 0x80) {
      *write++ = static_cast<unsigned char>(code);
    } else {
      *write++ = static_cast<unsigned char>(code >> 8);
      *write++ = static_cast<unsigned char>(code & 0xFF);
    }
  }
  text.resize(static_cast<std::size_t>(write - begin));
}

Text ConvertCodePage(const Text& text, unsigned from, unsigned to) {
  if (from == kUtf8CodePage && to == kGbkCodePage) {
    Bytes converted = ToText(text);
    ConvertUtf8ToGbk(converted);
    return converted;
  }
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
