/*
 * Tests DecideFileEncoding, which takes raw local.xml bytes and the system's ANSI code page. It
 * returns either nothing, meaning refused, or the bytes to load with a flag saying whether to load
 * them as UTF-8. The first table runs every case with code page 936 and checks that nothing but a
 * UTF-8 byte-order mark is ever cut from the content. The second table varies the code page and
 * shows that undeclared non-ASCII bytes are taken as code page 936 only on a system that uses it.
 * The cases cover parsing the declaration, encoding name aliases, byte sequences that code page
 * 936 accepts, other encodings and byte-order marks.
 */
#include <gtest/gtest.h>

#include "app/file_encoding.h"
#include "xml/code_page.h"

namespace wexlor {
namespace {

// kAsItIs means the bytes load as given with utf8 false, kUtf8 means utf8 true, and kRefused means
// std::nullopt.
enum class Decision { kAsItIs, kUtf8, kRefused };

constexpr char kUtf8Games[] = "\xE6\xB8\xB8\xE6\x88\x8F";  // 游戏
constexpr char kGbkGames[] = "\xD3\xCE\xCF\xB7";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Puts the value into the v attribute of one element inside Settings, so the value holds the only
// bytes a case varies.
Bytes Element(ByteView value) {
  return "<Settings><S v=\"" + Bytes(value) + "\"/></Settings>";
}

// Prefixes Element with an XML declaration that holds exactly the given pseudo-attributes.
Bytes Declared(ByteView pseudoAttributes, ByteView value) {
  return "<?xml " + Bytes(pseudoAttributes) + "?>" + Element(value);
}

// A declared name decides even against bytes that are valid UTF-8, and a UTF-8 declaration over
// bytes that do not decode still gives kUtf8, which is left to the later read-back check. As the
// "cafe" and unreadable-declaration cases show, an encoding outside UTF-8 and the code page 936
// family, or a declaration that cannot be read, is accepted only when the content is plain ASCII.
// A processing instruction that merely begins with xml is not a declaration, so its encoding text
// is ignored.
TEST(DecideFileEncoding, ReadsTheEncodingAsAnXmlReaderWould) {
  struct Case {
    const char* name;
    Bytes file;
    Decision expected;
  } cases[] = {
      {"empty", "", Decision::kAsItIs},
      {"ASCII, no declaration", Element("x"), Decision::kAsItIs},
      {"Chinese UTF-8, no declaration", Element(kUtf8Games), Decision::kUtf8},
      {"four-byte UTF-8, no declaration", Element("\xF0\x9F\x98\x80"), Decision::kUtf8},
      {"code page 936, no declaration", Element(kGbkGames), Decision::kAsItIs},
      {"UTF-8, declaration without encoding", Declared("version=\"1.0\"", kUtf8Games), Decision::kUtf8},
      {"UTF-8 beside a value spelled encoding, no declaration",
       "<Settings><S v=\"encoding\"/><S v=\"" + Bytes(kUtf8Games) + "\"/></Settings>", Decision::kUtf8},

      {"utf-8", Declared("version=\"1.0\" encoding=\"utf-8\"", kUtf8Games), Decision::kUtf8},
      {"UTF-8 then standalone", Declared("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"", kUtf8Games),
       Decision::kUtf8},
      {"standalone then UTF-8", Declared("version=\"1.0\" standalone='no' encoding=\"UTF-8\"", kUtf8Games),
       Decision::kUtf8},
      {"single quotes", Declared("version='1.0' encoding='utf-8'", kUtf8Games), Decision::kUtf8},
      {"utf8 without the hyphen", Declared("version=\"1.0\" encoding=\"utf8\"", kUtf8Games), Decision::kUtf8},
      {"blanks around =", Declared("version = \"1.0\"\r\n encoding =  'Utf-8' ", kUtf8Games), Decision::kUtf8},
      {"a tab before the value", Declared("version=\"1.0\" encoding=\t\"utf-8\"", kUtf8Games), Decision::kUtf8},
      {"tabs between the parts", "<?xml\tversion=\"1.0\"\tencoding=\"utf-8\"?>" + Element(kUtf8Games),
       Decision::kUtf8},
      {"names in upper case", "<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>" + Element(kUtf8Games), Decision::kUtf8},
      {"a blank line before the declaration", "\r\n" + Declared("version=\"1.0\" encoding=\"utf-8\"", kUtf8Games),
       Decision::kUtf8},
      {"declared UTF-8 that is not: the read-back check refuses it",
       Declared("version=\"1.0\" encoding=\"utf-8\"", kGbkGames), Decision::kUtf8},

      {"gb2312", Declared("version=\"1.0\" encoding=\"gb2312\"", kGbkGames), Decision::kAsItIs},
      {"GBK", Declared("version=\"1.0\" encoding=\"GBK\"", kGbkGames), Decision::kAsItIs},
      {"cp936", Declared("version='1.0' encoding='cp936'", kGbkGames), Decision::kAsItIs},
      {"GB18030, two-byte characters", Declared("version=\"1.0\" encoding=\"GB18030\"", kGbkGames),
       Decision::kAsItIs},
      {"GB18030, a four-byte character", Declared("version=\"1.0\" encoding=\"GB18030\"", "\x95\x32\x82\x36"),
       Decision::kRefused},
      {"gb2312, the euro sign of code page 936", Declared("version=\"1.0\" encoding=\"gb2312\"", "\x80"),
       Decision::kAsItIs},
      {"gb2312, a lead byte before a quote", Declared("version=\"1.0\" encoding=\"gb2312\"", "\xD3"),
       Decision::kRefused},
      {"gb2312, 0xFF", Declared("version=\"1.0\" encoding=\"gb2312\"", "\xFF\xA1"), Decision::kRefused},
      {"gb2312, valid UTF-8 is still read as declared", Declared("version=\"1.0\" encoding=\"gb2312\"", kUtf8Games),
       Decision::kAsItIs},
      {"Latin-1 without a declaration", Element("caf\xE9"), Decision::kRefused},

      {"ISO-8859-1 with cafe", Declared("version=\"1.0\" encoding=\"ISO-8859-1\"", "caf\xE9"), Decision::kRefused},
      {"ISO-8859-1, ASCII only", Declared("version=\"1.0\" encoding=\"ISO-8859-1\"", "cafe"), Decision::kAsItIs},
      {"UTF-16 in the declaration", Declared("version=\"1.0\" encoding=\"UTF-16\"", kUtf8Games), Decision::kRefused},
      {"Shift_JIS", Declared("version=\"1.0\" encoding=\"Shift_JIS\"", "\x83\x51\x81\x5B\x83\x80"),
       Decision::kRefused},
      {"windows-1252", Declared("version=\"1.0\" encoding=\"windows-1252\"", kGbkGames), Decision::kRefused},

      {"unquoted name", Declared("version=\"1.0\" encoding=utf-8", kUtf8Games), Decision::kRefused},
      {"no blank between pseudo-attributes", Declared("version=\"1.0\"encoding=\"utf-8\"", kUtf8Games),
       Decision::kRefused},
      {"a pseudo-attribute XML does not have", Declared("version=\"1.0\" encoding=\"GBK\" mode=\"x\"", kGbkGames),
       Decision::kRefused},
      {"two encoding names", Declared("version=\"1.0\" encoding=\"utf-8\" encoding=\"gb2312\"", kUtf8Games),
       Decision::kRefused},
      {"a declaration that never ends", "<?xml version=\"1.0\" encoding=\"utf-8\"" + Element(kUtf8Games),
       Decision::kRefused},
      {"an unreadable declaration, ASCII only", Declared("version=\"1.0\" encoding=utf-8", "x"), Decision::kAsItIs},
      {"a processing instruction, not a declaration",
       "<?xml-stylesheet href=\"a.xsl\" encoding=\"gb2312\"?>" + Element(kUtf8Games), Decision::kUtf8},

      {"byte-order mark, Chinese", kByteOrderMark + Element(kUtf8Games), Decision::kUtf8},
      {"byte-order mark, ASCII", kByteOrderMark + Element("x"), Decision::kUtf8},
      {"byte-order mark under UTF-8", kByteOrderMark + Declared("version=\"1.0\" encoding=\"UTF-8\"", kUtf8Games),
       Decision::kUtf8},
      {"byte-order mark under gb2312, Chinese",
       kByteOrderMark + Declared("version=\"1.0\" encoding=\"gb2312\"", kUtf8Games), Decision::kRefused},
      {"byte-order mark under gb2312, ASCII", kByteOrderMark + Declared("version=\"1.0\" encoding=\"gb2312\"", "x"),
       Decision::kAsItIs},
      {"UTF-16 little-endian mark", Bytes("\xFF\xFE<\0S\0/\0>\0", 10), Decision::kRefused},
      {"UTF-16 big-endian mark", Bytes("\xFE\xFF\0<\0S\0/\0>", 10), Decision::kRefused},
  };
  for (const Case& c : cases) {
    const std::optional<LoadableContent> loadable = DecideFileEncoding(c.file, kGbkCodePage);
    // A case is refused exactly when the result is std::nullopt.
    EXPECT_EQ(loadable.has_value(), c.expected != Decision::kRefused) << c.name;
    if (!loadable) continue;
    EXPECT_EQ(loadable->utf8, c.expected == Decision::kUtf8) << c.name;
    // For "\xEF\xBB\xBF<Settings>…" the content must start at "<Settings>"; every other accepted
    // case must come back byte for byte.
    const bool marked = c.file.starts_with(kByteOrderMark);
    EXPECT_EQ(loadable->content, ByteView(c.file).substr(marked ? 3 : 0)) << c.name << ": only the mark is dropped";
  }
}

// A file without an encoding name was written in the ANSI code page of the
// system that wrote it. On a Western system, bytes that happen to pair up as
// code page 936 are still Western text: C:\Users\René\ in code page 1252
// holds E9 5C, which code page 936 reads as one character, losing the
// backslash.
TEST(DecideFileEncoding, TakesUndeclaredBytesForCodePage936OnlyOnSuchASystem) {
  // In Element this value puts E9 just before a backslash, and the case expects a refusal on code
  // page 1252 even though the pair is acceptable code page 936.
  const Bytes rene = "C:\\Users\\Ren\xE9\\Games\\";
  struct Case {
    const char* name;
    Bytes file;
    unsigned ansiCodePage;
    Decision expected;
  } cases[] = {
      {"code page 936 bytes on a Chinese system", Element(kGbkGames), kGbkCodePage, Decision::kAsItIs},
      {"code page 936 bytes on a Western system", Element(kGbkGames), 1252, Decision::kRefused},
      {"code page 1252 bytes on a Western system", Element(rene), 1252, Decision::kRefused},
      {"declared gb2312 on a Western system", Declared("version=\"1.0\" encoding=\"gb2312\"", kGbkGames), 1252,
       Decision::kAsItIs},
      {"undeclared UTF-8 on a Western system", Element(kUtf8Games), 1252, Decision::kUtf8},
      {"ASCII on a Western system", Element("x"), 1252, Decision::kAsItIs},
  };
  // Declared gb2312, undeclared UTF-8 and plain ASCII get the same decision on either system; only
  // undeclared non-UTF-8 bytes depend on the code page.
  for (const Case& c : cases) {
    const std::optional<LoadableContent> loadable = DecideFileEncoding(c.file, c.ansiCodePage);
    EXPECT_EQ(loadable.has_value(), c.expected != Decision::kRefused) << c.name;
    if (loadable) {
      EXPECT_EQ(loadable->utf8, c.expected == Decision::kUtf8) << c.name;
    }
  }
}

}  // namespace
}  // namespace wexlor
