/*
 * Tests CountPlainElements, which returns the number of elements in a byte string, or std::nullopt
 * when the markup is outside the plain form it accepts. The first test fixes what is accepted and
 * the counts it gives; the second holds one refused form per row.
 */
#include <gtest/gtest.h>

#include "app/plain_markup.h"

namespace wexlor {
namespace {

// Every element at any depth counts once, and a declaration or a CDATA section adds nothing:
// "<a><b/><c></c></a>" gives 3, and the third row gives 3 for Settings, S and T.
TEST(CountPlainElements, CountsTheElementsOfPlainMarkup) {
  struct Case {
    const char* name;
    // Empty content is accepted with a count of 0 rather than refused, as the first row shows.
    Bytes content;
    std::size_t elements;
  } cases[] = {
      {"nothing at all", "", 0},
      {"nested and empty elements", "<a><b/><c></c></a>", 3},
      {"declaration, blanks between tags, spaces around =, CDATA",
       "<?xml version=\"1.0\"?>\r\n<Settings>\r\n  <S k = \"1\"  v=\"a b=c\" />\r\n"
       "  <T>\r\n <![CDATA[a<b & c]]> </T>\r\n</Settings>\r\n",
       3},
      {"a tab after <?xml", "<?xml\tversion=\"1.0\"?><a/>", 1},
      {"names as XML allows them, in other scripts too",
       "<x:a-1.b_><_c \xD6\xD0=\"1\" d.e=\"2\"/></x:a-1.b_ \r\n>", 2},
      {"CDATA sections as the texts of two elements, one holding a quote",
       "<a><b><![CDATA[x<y]]></b><c> <![CDATA[\"]]> </c></a>", 3},
  };
  // Comparing against an optional that holds the count makes a refusal fail the row instead of
  // passing unnoticed.
  for (const Case& c : cases) EXPECT_EQ(CountPlainElements(c.content), std::optional<std::size_t>(c.elements)) << c.name;
}

// One row per rule, each of which no other rule refuses; only the rules for
// an unterminated CDATA section, a declaration without "?>" and an empty
// piece also guard the later ones, and their rows fail those too.
TEST(CountPlainElements, RefusesMarkupTheEngineReadsOtherwiseOrDrops) {
  struct Case {
    const char* name;
    // Only the input is needed, since every row must be refused.
    Bytes content;
  } cases[] = {
      {"an unterminated CDATA section", "<a><![CDATA[x</a>"},
      {"text before the first tag", "x<a/>"},
      {"a < that opens nothing", "<a>x <</a>"},
      {"a comment", "<a><!--c--></a>"},
      {"a second declaration inside the document", "<?xml version=\"1.0\"?><a><?xml version=\"1.0\"?></a>"},
      {"a processing instruction in place of the declaration", "<?xml-stylesheet href=\"s.xsl\"?><a/>"},
      {"a declaration without ?>", "<?xml version=\"1.0\"<a/>"},
      {"text after the declaration", "<?xml version=\"1.0\"?>x<a/>"},
      {"a tag without >", "<a/><b"},
      {"> in character data", "<a>x>y</a>"},
      {"text after an end tag", "<a><b></b>x</a>"},
      {"a blank before = inside a value", "<a v=\"x =y\"/>"},
      {"a blank after = inside a value", "<a v=\"x= y\"/>"},
      {"a line break between = and the value's quote", "<a k=\r\n\"1\"/>"},
      {"an element name XML does not allow", "<a><S#tting/></a>"},
      {"an attribute name XML does not allow", "<a {ey=\"1\"/>"},
      {"a blank before an end tag's name", "<a></ a>"},
      {"a tag without a name", "<a>< ></a>"},
      {"a single-quoted value", "<a k='1'/>"},
      {"text after an empty-element tag", "<a><b/>x</a>"},
      {"text beside a CDATA section", "<a>x<![CDATA[y]]></a>"},
      {"a CDATA section holding & but no <", "<a><![CDATA[Tom &amp; Jerry]]></a>"},
      {"a CDATA section in a value", "<a v=\"x<![CDATA[]]>y\"/>"},
      {"a CDATA section hiding where a value ends", "<a v=\"<![CDATA[\"]]>\"/>"},
      {"a CDATA section in the declaration", "<?xml version=\"<![CDATA[1.0]]>\"?><a/>"},
  };
  // Only the refusal is checked, not which rule refused, so the one-rule-per-row claim above rests
  // on how the rows are written and not on this assertion.
  for (const Case& c : cases) EXPECT_EQ(CountPlainElements(c.content), std::nullopt) << c.name;
}

}  // namespace
}  // namespace wexlor
