/*
 * Tests how XmlDocument shields CDATA sections. MakeCdataMarker draws an @ followed by capital
 * letters that does not occur in the data. ShieldCdata replaces each section with marker,number.
 * and keeps its content in cdataTexts. RestoreCdata turns such a reference back into its text. A
 * FixedMarkerDocument subclass overrides the virtual MakeCdataMarker so that shielded output can
 * be compared byte for byte. On failure, ShieldCdata must leave the data as it was, with no texts
 * and an empty marker.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "xml/xml_document.h"

namespace wexlor {
namespace {

bool IsMarker(const Bytes& marker, std::size_t letters) {
  // True only for exactly letters + 1 bytes: an @ then capitals A to Z. For example, "@QH" passes
  // with 2 letters, and "@Qh" fails.
  if (marker.size() != letters + 1 || marker[0] != '@') return false;
  for (std::size_t i = 1; i < marker.size(); ++i) {
    if (marker[i] < 'A' || marker[i] > 'Z') return false;
  }
  return true;
}

// Every single-letter candidate from "@A" to "@Z".
Bytes AllSingleLetterCandidates() {
  Bytes data;
  // 26 two-byte pairs, 52 bytes in all; the first 26 bytes run from @A to @M.
  for (char letter = 'A'; letter <= 'Z'; ++letter) data += Bytes("@") + letter;
  return data;
}

TEST(MakeCdataMarker, DrawsAtSignAndCapitalLetters) {
  XmlDocument doc;
  // With no count given the marker has five letters, even when the data holds a lone @.
  EXPECT_TRUE(IsMarker(doc.MakeCdataMarker("<a>@</a>"), 5));
  EXPECT_TRUE(IsMarker(doc.MakeCdataMarker("", 3), 3));
}

TEST(MakeCdataMarker, NeverReturnsACandidateThatOccursInTheData) {
  XmlDocument doc;
  const Bytes firstHalf = AllSingleLetterCandidates().substr(0, 26);  // "@A" to "@M"
  // Fifty draws with half the single-letter candidates present in the data; each draw must land in
  // N to Z.
  for (int i = 0; i < 50; ++i) {
    const Bytes marker = doc.MakeCdataMarker(firstHalf, 1);
    ASSERT_TRUE(IsMarker(marker, 1)) << marker;
    EXPECT_GE(marker[1], 'N') << marker;
  }
}

TEST(MakeCdataMarker, IsEmptyWhenEveryCandidateOccurs) {
  XmlDocument doc;
  EXPECT_EQ(doc.MakeCdataMarker(AllSingleLetterCandidates(), 1), "");
}

TEST(MakeCdataMarker, DrawsEveryLetterAcrossCallsInQuickSuccession) {
  XmlDocument doc;
  std::set<char> letters;
  // 1040 back-to-back draws, 40 per letter on average; all 26 letters must turn up, so quick calls
  // do not keep repeating one letter.
  for (int i = 0; i < 26 * 40; ++i) letters.insert(doc.MakeCdataMarker("", 1)[1]);
  EXPECT_EQ(letters.size(), 26u);
}

// Draws a known marker so that shielded text can be compared byte for byte.
class FixedMarkerDocument : public XmlDocument {
 public:
  explicit FixedMarkerDocument(Bytes marker) : marker_(std::move(marker)) {}
  // Reached from ShieldCdata through the virtual call. An empty marker here makes ShieldCdata
  // fail, as when every candidate occurs.
  Bytes MakeCdataMarker(ByteView, std::optional<int>) override { return marker_; }

 private:
  Bytes marker_;
};

struct ShieldCase {
  const char* name;
  Bytes input;
  Bytes shielded;
  std::vector<Bytes> texts;
};

TEST(ShieldCdata, ReplacesEachSectionByANumberedReference) {
  // A section runs from an upper-case opener to the first ]]> after it. A nested opener is
  // content, a later ]]> is plain text, and content keeps line breaks, brackets and zero bytes.
  const ShieldCase cases[] = {
      {"no section", "<a>x</a>", "<a>x</a>", {}},
      {"one section", "<a><![CDATA[x<y>z]]></a>", "<a>@QHZKA,1.</a>", {"x<y>z"}},
      {"empty section", "<a><![CDATA[]]></a>", "<a>@QHZKA,1.</a>", {""}},
      {"two sections in order", "<a><![CDATA[1]]></a><b>t<![CDATA[2]]>u</b>",
       "<a>@QHZKA,1.</a><b>t@QHZKA,2.u</b>", {"1", "2"}},
      {"line breaks and brackets kept", "<![CDATA[\r\n a]b]]c\n]]>", "@QHZKA,1.",
       {"\r\n a]b]]c\n"}},
      {"opener inside a section belongs to it", "<![CDATA[x<![CDATA[y]]>z]]>", "@QHZKA,1.z]]>",
       {"x<![CDATA[y"}},
      {"closer without opener stays", "a]]>b", "a]]>b", {}},
      {"opener in lower case is text", "<![cdata[x]]>", "<![cdata[x]]>", {}},
      {"zero byte kept in content", Bytes("<![CDATA[a") + '\0' + "b]]>", "@QHZKA,1.",
       {Bytes("a") + '\0' + "b"}},
  };
  for (const ShieldCase& c : cases) {
    // A fresh document for each case, because ShieldCdata stores its texts and marker in the
    // document.
    FixedMarkerDocument doc("@QHZKA");
    Bytes data = c.input;
    // The return value is the number of sections; references are numbered from 1 in order of
    // appearance.
    EXPECT_EQ(doc.ShieldCdata(data), static_cast<int>(c.texts.size())) << c.name;
    EXPECT_EQ(data, c.shielded) << c.name;
    EXPECT_EQ(doc.cdataTexts, c.texts) << c.name;
    EXPECT_EQ(doc.cdataMarker, "@QHZKA") << c.name;
  }
}

TEST(ShieldCdata, NumbersRunPastOneDigit) {
  FixedMarkerDocument doc("@QHZKA");
  Bytes data;
  for (int i = 1; i <= 12; ++i) data += "<![CDATA[" + std::to_string(i) + "]]>";
  EXPECT_EQ(doc.ShieldCdata(data), 12);
  // Each of the last three references is ten bytes (six for the marker, a comma, two digits and a
  // dot), so the final 30 bytes hold exactly them.
  EXPECT_EQ(data.substr(data.size() - 30), "@QHZKA,10.@QHZKA,11.@QHZKA,12.");
  EXPECT_EQ(doc.cdataTexts.at(11), "12");
}

TEST(ShieldCdata, DrawsAFreshMarkerWhenThereIsNoSection) {
  XmlDocument doc;
  Bytes data = "<a>x</a>";
  EXPECT_EQ(doc.ShieldCdata(data), 0);
  EXPECT_EQ(data, "<a>x</a>");
  // Even with no section a marker is drawn and kept, with five letters as by default.
  EXPECT_TRUE(IsMarker(doc.cdataMarker, 5));
}

// -1 on any failure. When a good section precedes an unterminated one, the first one's replacement
// must not show in data either.
TEST(ShieldCdata, RefusesTextItCannotShieldAndLeavesEverythingAsItWas) {
  const struct {
    const char* name;
    Bytes marker;
    Bytes input;
  } cases[] = {
      {"unterminated section", "@QHZKA", "<a><![CDATA[x</a>"},
      {"unterminated after a good one", "@QHZKA", "<![CDATA[a]]><a><![CDATA[b</a>"},
      {"no marker left to draw", "", "<a><![CDATA[x]]></a>"},
  };
  for (const auto& c : cases) {
    FixedMarkerDocument doc(c.marker);
    Bytes data = c.input;
    EXPECT_EQ(doc.ShieldCdata(data), -1) << c.name;
    EXPECT_EQ(data, c.input) << c.name;
    EXPECT_TRUE(doc.cdataTexts.empty()) << c.name;
    EXPECT_EQ(doc.cdataMarker, "") << c.name;
  }
}

class RestoreCdataTest : public ::testing::Test {
 protected:
  // Marker and texts are set by hand, without ShieldCdata, so that references can be written
  // directly.
  RestoreCdataTest() {
    doc.cdataMarker = "@QHZKA";
    doc.cdataTexts = {"first", "second <x> &amp;"};
  }
  XmlDocument doc;
};

TEST_F(RestoreCdataTest, ReturnsTheReferencedSectionAlone) {
  // The whole text is replaced by the referenced section rather than spliced into it: the
  // surrounding " x " and " y" are dropped.
  EXPECT_EQ(doc.RestoreCdata(" x @QHZKA,2. y"), "second <x> &amp;");
  EXPECT_EQ(doc.RestoreCdata("@QHZKA,1."), "first");
  EXPECT_EQ(doc.RestoreCdata("a.b @QHZKA,1."), "first");
}

TEST_F(RestoreCdataTest, ReturnsTheTextUnchangedForAnythingElse) {
  // Only a plain decimal from 1 to the number of texts is resolved. 2^32 + 1 and 2^64 + 1 would
  // wrap to 1 in a 32- or 64-bit count, and they must not select the first text.
  const char* cases[] = {
      "plain text",
      " x @QHZKA,3. y",
      "@QHZKA,0.",
      "@QHZKA,.",
      "@QHZKA.",
      "@QHZKA,1",
      "@QHZKA,-1.",
      "@QHZKA, 1.",
      "@QHZKA,1x.",
      "@QHZKB,1.",
      "@qhzka,1.",
      "@QHZKA,4294967297.",           // 2^32 + 1
      "@QHZKA,18446744073709551617.",  // 2^64 + 1
      "@QHZKA,99999999999999999999999999999999.",
  };
  for (const char* text : cases) EXPECT_EQ(doc.RestoreCdata(text), text) << text;
}

TEST_F(RestoreCdataTest, CutsAtTheFirstZeroByte) {
  // Both the input and a stored text end at their first zero byte.
  EXPECT_EQ(doc.RestoreCdata(Bytes("a") + '\0' + "b"), "a");
  doc.cdataTexts[0] = Bytes("f") + '\0' + "g";
  EXPECT_EQ(doc.RestoreCdata("@QHZKA,1."), "f");
}

TEST_F(RestoreCdataTest, NeedsTheEntryToExist) {
  doc.cdataTexts.pop_back();
  // With one text left, reference 2 is out of range.
  EXPECT_EQ(doc.RestoreCdata(" x @QHZKA,2. y"), " x @QHZKA,2. y");
}

TEST_F(RestoreCdataTest, AnEmptyMarkerIsNeverFound) {
  doc.cdataMarker.clear();
  // Without a marker, ",1." is not read as a reference.
  EXPECT_EQ(doc.RestoreCdata(",1."), ",1.");
}

}  // namespace
}  // namespace wexlor
