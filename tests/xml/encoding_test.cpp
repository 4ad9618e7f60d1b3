#include <gtest/gtest.h>

#include <string>

#include "xml/code_page.h"
#include "xml/xml_document.h"

// Every non-ASCII byte below is written as an escape: a narrow literal in this
// file must not depend on the compiler's execution character set.

namespace wexlor {
namespace {

// "中文设置" in UTF-8 and in code page 936.
const Bytes kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\xE8\xAE\xBE\xE7\xBD\xAE";
const Bytes kChineseGbk = "\xD6\xD0\xCE\xC4\xC9\xE8\xD6\xC3";

struct ConversionCase {
  const char* name;
  Bytes input;
  Bytes expected;
};

// Both builds must give these bytes: the Windows build through the system's
// own conversion, the others through iconv.
TEST(ConvertCodePage, Utf8ToGbkGivesWhatWindowsGives) {
  const ConversionCase cases[] = {
      {"empty", "", ""},
      {"ascii", "<a b=\"1\">x</a>\r\n", "<a b=\"1\">x</a>\r\n"},
      {"chinese", kChineseUtf8, kChineseGbk},
      {"euro sign is the single byte 0x80", "\xE2\x82\xAC", "\x80"},
      {"accented latin letter", "\xC3\xA9", "\xA8\xA6"},
      {"ideographic space", "\xE3\x80\x80", "\xA1\xA1"},
      {"hangul that 936 lacks", "\xED\x95\x9C", "?"},
      {"replacement character itself", "\xEF\xBF\xBD", "?"},
      {"character beyond the basic plane, one ? per UTF-16 unit", "\xF0\x9F\x98\x80", "??"},
      {"stray continuation byte", "a\x80" "b", "a?b"},
      // The conversion starts at the first byte above ASCII: these reach a
      // lone 0x80 by way of the ASCII that follows a character.
      {"stray continuation byte after a character and ascii", kChineseUtf8 + "a\x80" "b", kChineseGbk + "a?b"},
      {"stray continuation byte in a long run of ascii", kChineseUtf8 + "abcdefg\x80" "hijklmnop",
       kChineseGbk + "abcdefg?hijklmnop"},
      {"overlong two-byte form", "\xC0\x80", "??"},
      {"byte that never occurs", "\xFF", "?"},
      {"truncated at the end", "\xE4\xB8", "?"},
      {"truncated before ascii", "\xE4\xB8" "A", "?A"},
      {"truncated four-byte form", "\xF0\x9F\x98" "A", "?A"},
      {"ascii inside a sequence", "\xE4" "A" "\xB8", "?A?"},
      {"extra continuation byte", "\xE4\xB8\xAD\xB8", "\xD6\xD0?"},
      {"mixed", "a\xF0\x9F\x98\x80" "b\xE4\xB8\xAD\xE4\xB8" "c", "a??b\xD6\xD0?c"},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(ConvertCodePage(c.input, kUtf8CodePage, kGbkCodePage), c.expected) << c.name;
  }
}

TEST(ConvertCodePage, GbkToUtf8) {
  EXPECT_EQ(ConvertCodePage(kChineseGbk + "a\x80", kGbkCodePage, kUtf8CodePage),
            kChineseUtf8 + "a\xE2\x82\xAC");
}

#ifndef _WIN32
// Each maximal subpart of an ill-formed sequence is one replacement, as the
// Unicode standard recommends and Windows does. Wine 8 counts these particular
// forms differently, so they are held against our own decoder only.
TEST(ConvertCodePage, ReplacesEachMaximalSubpart) {
  const ConversionCase cases[] = {
      {"overlong three-byte form", "\xE0\x80\x80", "???"},
      {"encoded surrogate", "\xED\xA0\x80", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"overlong four-byte form", "\xF0\x80\x80\x80", "????"},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(ConvertCodePage(c.input, kUtf8CodePage, kGbkCodePage), c.expected) << c.name;
  }
}
#endif

struct DeclarationCase {
  const char* name;
  Bytes declaration;
  bool forceUtf8;
  bool converted;
};

TEST(ConvertEncoding, ConvertsOnlyWhenTheDeclarationNamesUtf8OrItIsForced) {
  const DeclarationCase cases[] = {
      {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", false, true},
      {"upper case value", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", false, true},
      {"upper case word", "<?xml version=\"1.0\" ENCODING=\"Utf-8\"?>", false, true},
      {"spaces around = and before ?>", "<?xml encoding = \"utf-8\" ?>", false, true},
      {"full-width spaces around the value", "<?xml encoding=\xA1\xA1\"utf-8\"\xA1\xA1?>", false,
       true},
      {"single quotes", "<?xml version='1.0' encoding='utf-8'?>", false, false},
      {"line break before ?>", "<?xml encoding=\"utf-8\"\n?>", false, false},
      {"tab before ?>", "<?xml encoding=\"utf-8\"\t?>", false, false},
      {"standalone after the encoding", "<?xml encoding=\"utf-8\" standalone=\"yes\"?>", false,
       false},
      {"no ?> after the word", "<?xml encoding=\"utf-8\">", false, false},
      {"gb2312", "<?xml version=\"1.0\" encoding=\"gb2312\"?>", false, false},
      {"gb2312 even when forced", "<?xml version=\"1.0\" encoding=\"gb2312\"?>", true, false},
      {"GB2312 even when forced", "<?xml version=\"1.0\" encoding=\"GB2312\"?>", true, false},
      {"other name", "<?xml version=\"1.0\" encoding=\"GBK\"?>", false, false},
      {"other name when forced", "<?xml version=\"1.0\" encoding=\"GBK\"?>", true, true},
      {"no declaration", "", false, false},
      {"no declaration when forced", "", true, true},
      // Without the word the value runs from the seventh byte to "?>".
      {"no word, value from the seventh byte", "<?xml utf-8?>", false, true},
      // 0x81 and "e" form one character, so "encoding" is not found there.
      {"word starting on a second byte", "<?x\x81" "encoding=\"utf-8\"?>", false, false},
  };
  for (const DeclarationCase& c : cases) {
    const Bytes original = c.declaration + "<a>" + kChineseUtf8 + "</a>";
    Bytes data = original;
    const XmlDocument doc;
    EXPECT_EQ(doc.ConvertEncoding(data, c.forceUtf8), c.converted) << c.name;
    if (c.converted) {
      EXPECT_EQ(data, ConvertCodePage(original, kUtf8CodePage, kGbkCodePage)) << c.name;
      EXPECT_NE(data.find(kChineseGbk), Bytes::npos) << c.name;
    } else {
      EXPECT_EQ(data, original) << c.name;
    }
  }
}

TEST(ConvertEncoding, ConvertedDataEndsAtTheFirstZeroByte) {
  Bytes data = Bytes("<?xml encoding=\"utf-8\"?><a>\xE4\xB8\xAD</a>") + '\0' + "<b/>";
  const XmlDocument doc;
  EXPECT_TRUE(doc.ConvertEncoding(data, false));
  EXPECT_EQ(data, "<?xml encoding=\"utf-8\"?><a>\xD6\xD0</a>");
}

}  // namespace
}  // namespace wexlor
