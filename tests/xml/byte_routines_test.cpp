#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "xml/byte_routines.h"

namespace wexlor {
namespace {

TEST(StripWhitespace, RemovesOnlyTheFourBlankBytes) {
  EXPECT_EQ(StripWhitespace(" \t\r\n \n"), "");
  EXPECT_EQ(StripWhitespace(" a\tb\r\nc "), "abc");
  EXPECT_EQ(StripWhitespace("\xA1\xA1 \x80\xFF\v\f"), "\xA1\xA1\x80\xFF\v\f");
  EXPECT_EQ(StripWhitespace(Bytes("a\0 b", 4)), Bytes("a\0b", 3));
}

TEST(IsWhitespaceOnly, AgreesWithStripWhitespace) {
  const Bytes cases[] = {"", " \t\r\n", " a ", "\v", "\xA1\xA1", Bytes(1, '\0')};
  for (const Bytes& data : cases) {
    EXPECT_EQ(IsWhitespaceOnly(data), StripWhitespace(data).empty()) << data;
  }
}

TEST(NormalizeAroundEquals, FollowsThePassOrder) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"name = \"v\"", "name=\"v\""},
      {"a   =1", "a=1"},
      {"a\n =1", "a=1"},
      {"a \t=1", "a =1"},          // the space pass is over before the tab goes
      {"a\r\n=1", "a\r=1"},        // likewise the carriage return stays
      {"a=\r\n 1", "a= 1"},        // and the space after "=" stays
      {"a=\t\t1 b =  2", "a=1 b=2"},
      {"a = = b", "a==b"},
      {"no equals here ", "no equals here "},
      {"", ""},
  };
  for (const Case& c : cases) {
    Bytes data = c.input;
    NormalizeAroundEquals(data);
    EXPECT_EQ(data, c.expected) << "input: " << c.input;
  }
}

// The rewrite as it is defined: eight passes, each replacing its pair by "="
// for as long as the pair occurs.
Bytes NormalizeByRepeatedReplacement(Bytes data) {
  const char* pairs[] = {" =", "\t=", "\r=", "\n=", "= ", "=\t", "=\r", "=\n"};
  for (const char* pair : pairs) {
    for (std::size_t pos = data.find(pair); pos != Bytes::npos; pos = data.find(pair)) {
      data.replace(pos, 2, "=");
    }
  }
  return data;
}

TEST(NormalizeAroundEquals, MatchesRepeatedPairReplacementOnEveryShortInput) {
  const char alphabet[] = {' ', '\t', '\r', '\n', '=', 'a'};
  constexpr std::size_t kMaxLength = 6;
  std::vector<std::size_t> digits;
  while (digits.size() <= kMaxLength) {
    Bytes input;
    for (std::size_t d : digits) input.push_back(alphabet[d]);
    Bytes data = input;
    NormalizeAroundEquals(data);
    ASSERT_EQ(data, NormalizeByRepeatedReplacement(input)) << "input: " << testing::PrintToString(input);
    // Next input: count in base 6, growing by one digit after the last one.
    std::size_t i = 0;
    while (i < digits.size() && ++digits[i] == std::size(alphabet)) digits[i++] = 0;
    if (i == digits.size()) digits.push_back(0);
  }
}

// Eight bytes are looked at together: a high byte at either end of a word,
// in the bytes after the last whole word, or nowhere.
TEST(FindHighByte, FindsTheFirstByteOf0x80OrAbove) {
  const Bytes ascii(40, 'a');
  const std::size_t positions[] = {0, 1, 7, 8, 15, 16, 23, 31, 32, 39};
  for (std::size_t pos : positions) {
    Bytes data = ascii;
    data[pos] = '\x80';
    if (pos + 1 < data.size()) data[pos + 1] = '\xFF';
    EXPECT_EQ(FindHighByte(data), pos) << pos;
  }
  EXPECT_EQ(FindHighByte(ascii), ByteView::npos);
  EXPECT_EQ(FindHighByte(Bytes("a\0\x7F", 3)), ByteView::npos);
  EXPECT_EQ(FindHighByte(""), ByteView::npos);
}

// The last bytes are looked at stepping back, the rest searching forwards:
// the last ">" on either side of that line, and on it.
TEST(FindLastByte, FindsTheLastOccurrenceWhereverItStands) {
  const Bytes text(40, 'x');
  const std::size_t positions[] = {0, 5, 22, 23, 24, 25, 39};
  for (std::size_t pos : positions) {
    Bytes data = text;
    data[pos] = '>';
    if (pos > 0) data[pos / 2] = '>';
    EXPECT_EQ(FindLastByte(data, '>'), pos) << pos;
  }
  EXPECT_EQ(FindLastByte(text, '>'), ByteView::npos);
  EXPECT_EQ(FindLastByte("a>b>c", '>'), 3u);
  EXPECT_EQ(FindLastByte("", '>'), ByteView::npos);
}

}  // namespace
}  // namespace wexlor
