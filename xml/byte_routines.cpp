#include "xml/byte_routines.h"

namespace wexlor {
namespace {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Same result as replacing every `blank` "=" pair by "=" until none is left:
// the whole run of `blank` directly before each "=" goes.
void RemoveBeforeEquals(Bytes& data, char blank) {
  std::size_t out = 0;
  for (char c : data) {
    if (c == '=') {
      while (out > 0 && data[out - 1] == blank) --out;
    }
    data[out++] = c;
  }
  data.resize(out);
}

// Same result as replacing every "=" `blank` pair by "=" until none is left.
void RemoveAfterEquals(Bytes& data, char blank) {
  std::size_t out = 0;
  for (char c : data) {
    if (c == blank && out > 0 && data[out - 1] == '=') continue;
    data[out++] = c;
  }
  data.resize(out);
}

}  // namespace

Bytes StripWhitespace(ByteView data) {
  Bytes result;
  result.reserve(data.size());
  for (char c : data) {
    if (!IsBlank(c)) result.push_back(c);
  }
  return result;
}

void NormalizeAroundEquals(Bytes& data) {
  if (data.find('=') == Bytes::npos) return;
  for (char blank : {' ', '\t', '\r', '\n'}) RemoveBeforeEquals(data, blank);
  for (char blank : {' ', '\t', '\r', '\n'}) RemoveAfterEquals(data, blank);
}

}  // namespace wexlor
