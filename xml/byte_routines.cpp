#include "xml/byte_routines.h"

#include <cstdint>
#include <cstring>

namespace wexlor {
namespace {

// Same result as replacing every `blank` "=" pair by "=" until none is left:
// the whole run of `blank` directly before each "=" goes. The bytes before the
// first pair stay where they are.
void RemoveBeforeEquals(Bytes& data, char blank) {
  const char pair[] = {blank, '='};
  std::size_t out = data.find(ByteView(pair, 2));
  if (out == Bytes::npos) return;
  for (std::size_t in = out; in < data.size(); ++in) {
    const char c = data[in];
    if (c == '=') {
      while (out > 0 && data[out - 1] == blank) --out;
    }
    data[out++] = c;
  }
  data.resize(out);
}

// Same result as replacing every "=" `blank` pair by "=" until none is left.
void RemoveAfterEquals(Bytes& data, char blank) {
  const char pair[] = {'=', blank};
  const std::size_t first = data.find(ByteView(pair, 2));
  if (first == Bytes::npos) return;
  std::size_t out = first + 1;
  for (std::size_t in = out; in < data.size(); ++in) {
    const char c = data[in];
    if (c == blank && data[out - 1] == '=') continue;
    data[out++] = c;
  }
  data.resize(out);
}

// True when some space, tab, CR or LF byte stands next to "=", that is,
// when NormalizeAroundEquals would change `data`.
bool HasBlankBesideEquals(ByteView data) {
  for (std::size_t equals = data.find('='); equals != ByteView::npos; equals = data.find('=', equals + 1)) {
    if (equals > 0 && IsBlank(data[equals - 1])) return true;
    if (equals + 1 < data.size() && IsBlank(data[equals + 1])) return true;
  }
  return false;
}

}  // namespace

std::size_t FindHighByte(ByteView data) {
  // Eight bytes at a time: most documents are ASCII from end to end.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t pos = 0;
  for (; pos + 8 <= data.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, data.data() + pos, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  for (; pos < data.size(); ++pos) {
    if (IsLeadByte(data[pos])) return pos;
  }
  return ByteView::npos;
}

std::size_t FindLastByte(ByteView data, char c) {
  // Most pieces end a few bytes after their last ">", which a step back finds
  // at once; only what lies before those bytes is searched forwards.
  constexpr std::size_t kNearEnd = 16;
  const std::size_t farPart = data.size() > kNearEnd ? data.size() - kNearEnd : 0;
  for (std::size_t pos = data.size(); pos > farPart; --pos) {
    if (data[pos - 1] == c) return pos - 1;
  }
  const ByteView far = data.substr(0, farPart);
  std::size_t last = ByteView::npos;
  for (std::size_t pos = far.find(c); pos != ByteView::npos; pos = far.find(c, pos + 1)) last = pos;
  return last;
}

Bytes StripWhitespace(ByteView data) {
  Bytes result;
  result.reserve(data.size());
  for (char c : data) {
    if (!IsBlank(c)) result.push_back(c);
  }
  return result;
}

bool IsWhitespaceOnly(ByteView data) {
  for (char c : data) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

void NormalizeAroundEquals(Bytes& data) {
  // Most tags are written without blanks around "="; one scan settles that
  // instead of eight.
  if (!HasBlankBesideEquals(data)) return;
  for (char blank : {' ', '\t', '\r', '\n'}) RemoveBeforeEquals(data, blank);
  for (char blank : {' ', '\t', '\r', '\n'}) RemoveAfterEquals(data, blank);
}

}  // namespace wexlor
