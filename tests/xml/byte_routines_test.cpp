#include <gtest/gtest.h>

#include "xml/byte_routines.h"

namespace wexlor {
namespace {

TEST(StripWhitespace, RemovesOnlyTheFourBlankBytes) {
  EXPECT_EQ(StripWhitespace(" \t\r\n \n"), "");
  EXPECT_EQ(StripWhitespace(" a\tb\r\nc "), "abc");
  EXPECT_EQ(StripWhitespace("\xA1\xA1 \x80\xFF\v\f"), "\xA1\xA1\x80\xFF\v\f");
  EXPECT_EQ(StripWhitespace(Bytes("a\0 b", 4)), Bytes("a\0b", 3));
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

}  // namespace
}  // namespace wexlor
