/*
 * Checks the safe download mode step against pugixml. Each fixture is run through the step, and
 * the written file, if any, must read as the same settings. The comparison itself must notice
 * every hand-made change except the switched setting.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/fixture_files.h"
#include "app/local_xml_variants.h"
#include "app/pugixml/rewrite_comparison.h"

namespace wexlor {
namespace {

// A missing fixture reads as empty bytes; without this check an empty file would go through the
// step, which writes nothing for it, and the row would pass.
std::string CheckFixture(const std::string& name) {
  const Bytes file = testing::ReadFixture(name);
  if (file.empty()) return "fixture " + name + " is missing";
  return testing::CheckSafeModeStepWithPugixml(file);
}

TEST(SafeModeStepAgainstPugixml, WritesWhatPugixmlReadsAsTheSameSettings) {
  // Rows with no expected file take the same path, since no write and no success message is what
  // the check accepts for a refused file.
  for (const testing::LocalXmlVariant& variant : testing::kLocalXmlVariants) {
    EXPECT_EQ(CheckFixture(variant.file), "") << variant.file;
  }
}

// The comparison must tell apart what the step must never write.
TEST(DifferenceSeenByPugixml, FindsEveryChangeButTheSetting) {
  const Bytes declaration = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";
  // The only form the comparison accepts for the changed element is exactly these three attributes
  // in this order, so the row that keeps x="1" beside them differs.
  const Bytes switched = "<S type=\"1\" value=\"false\" key=\"EnableDownloaderSafeMode\"></S>";
  struct Case {
    const char* name;
    Bytes original;
    Bytes written;
    // Whether the comparison must return a description; "the document element changed" differs
    // because the setting's element must sit at depth 1, one level below the document element, and
    // S here sits at depth 0.
    bool differs;
  } cases[] = {
      {"the expected rewrite", testing::ReadFixture("utf8_standalone.xml"),
       testing::ReadFixture("expected/chinese_safe_mode_off.xml"), false},
      {"UTF-8 left as it was under gb2312", testing::ReadFixture("utf8_standalone.xml"),
       testing::ReadFixture("misread/utf8_standalone_left_in_utf8.xml"), true},
      {"Latin-1 left as it was under gb2312", testing::ReadFixture("latin1_cafe.xml"),
       testing::ReadFixture("misread/latin1_cafe_left_in_latin1.xml"), true},
      {"blank text dropped", "<R>\r\n  <S key=\"EnableDownloaderSafeMode\"/>\r\n</R>", declaration + "<R>" + switched + "</R>",
       false},
      {"an attribute kept beside the three", "<R><S key=\"EnableDownloaderSafeMode\" x=\"1\"/></R>",
       declaration + "<R><S type=\"1\" value=\"false\" key=\"EnableDownloaderSafeMode\" x=\"1\"></S></R>", true},
      {"an element changed that did not hold the setting", "<R><S key=\"Other\"/></R>",
       declaration + "<R>" + switched + "</R>", true},
      {"the document element changed", "<S key=\"EnableDownloaderSafeMode\"/>", declaration + switched, true},
      {"a comment dropped", "<R><!-- mine --><S key=\"EnableDownloaderSafeMode\"/></R>",
       declaration + "<R>" + switched + "</R>", true},
      {"a text changed", "<R><S key=\"EnableDownloaderSafeMode\">a&amp;b</S></R>",
       declaration + "<R><S type=\"1\" value=\"false\" key=\"EnableDownloaderSafeMode\">a&amp;amp;b</S></R>", true},
      {"an element dropped", "<R><S key=\"EnableDownloaderSafeMode\"/><T/></R>", declaration + "<R>" + switched + "</R>",
       true},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.original.empty() || c.written.empty()) << c.name << ": a fixture is missing";
    // Only whether a difference was found is checked, not the text that describes it.
    EXPECT_EQ(testing::DifferenceSeenByPugixml(c.original, c.written, "false").empty(), !c.differs) << c.name;
  }
}

}  // namespace
}  // namespace wexlor
