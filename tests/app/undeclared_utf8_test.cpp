/*
 * Checks IsUndeclaredUtf8 against a table of small documents. It should answer true only when the
 * bytes hold well-formed UTF-8 beyond ASCII and no encoding is declared. Pure ASCII, a declared
 * encoding, or any truncated, overlong, surrogate, out-of-range or stray sequence must give false.
 */
#include <gtest/gtest.h>

#include "app/undeclared_utf8.h"

namespace wexlor {
namespace {

TEST(IsUndeclaredUtf8, NeedsValidUtf8BeyondAsciiAndNoDeclaredEncoding) {
  struct Case {
    const char* name;
    Bytes content;
    bool expected;
  } cases[] = {
      {"Chinese, no declaration", "<a>\xE6\xB8\xB8</a>", true},
      {"declaration without encoding", "<?xml version=\"1.0\"?><a>\xE6\xB8\xB8</a>", true},
      {"four-byte character", "<a>\xF0\x9F\x98\x80</a>", true},
      {"declared encoding", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xE6\xB8\xB8</a>", false},
      {"pure ASCII", "<a>x</a>", false},
      {"code page 936 bytes", "<a>\xD3\xCE\xCF\xB7</a>", false},
      {"truncated sequence", "<a>\xE6\xB8", false},
      {"overlong form", "<a>\xC0\xAF</a>", false},
      {"surrogate", "<a>\xED\xA0\x80</a>", false},
      {"beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>", false},
      {"stray continuation byte", "<a>\x80</a>", false},
  };
  // Each case's name is streamed into the failure message, so a failing row is named rather than
  // shown only as two booleans.
  for (const Case& c : cases) EXPECT_EQ(IsUndeclaredUtf8(c.content), c.expected) << c.name;
}

}  // namespace
}  // namespace wexlor
