#include <gtest/gtest.h>

#include <functional>

#include "xml/reading_back.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

// Numbered as a load numbers it: b 1, d 2, c 3, a 4 (the document element),
// then e 5 beside it at the top level.
constexpr char kText[] = "<a x=\"1\">t<b/><c><d y=\"&amp;\"/></c></a><e/>";

struct Alteration {
  const char* name;
  std::function<void(XmlDocument&)> alter;
  bool same;
};

// Each field of each record is held against what the text loads as: a
// record that differs in any of them, or a table with a record more or
// less, is not what the text reads back as.
TEST(LoadsSameElements, HoldsEveryFieldOfEveryRecord) {
  const Alteration alterations[] = {
      {"nothing", [](XmlDocument&) {}, true},
      {"name", [](XmlDocument& doc) { doc.nodes[0].name = "B"; }, false},
      {"text", [](XmlDocument& doc) { doc.nodes[3].text = "u"; }, false},
      {"attribute value", [](XmlDocument& doc) { doc.nodes[1].attributes[0].value = "&"; }, false},
      {"attribute added", [](XmlDocument& doc) { doc.nodes[0].attributes.push_back({"z", "1"}); }, false},
      {"children", [](XmlDocument& doc) { doc.nodes[3].children.pop_back(); }, false},
      {"parent of a nested element", [](XmlDocument& doc) { doc.nodes[1].parent = 4; }, false},
      {"parent of a top-level element", [](XmlDocument& doc) { doc.nodes[4].parent = 4; }, false},
      {"parent taken away", [](XmlDocument& doc) { doc.nodes[0].parent = 0; }, false},
      {"index", [](XmlDocument& doc) { doc.nodes[0].index = 9; }, false},
      {"record missing", [](XmlDocument& doc) { doc.nodes.pop_back(); }, false},
      {"record added", [](XmlDocument& doc) { doc.nodes.push_back(XmlNode{"f", {}, {}, {}, 0, 6}); }, false},
  };
  for (const Alteration& a : alterations) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromBytes(kText));
    a.alter(doc);
    EXPECT_EQ(LoadsSameElements(kText, doc), a.same) << a.name;
  }
}

TEST(LoadsSameElements, ReadsTheTextAsALoadWould) {
  const struct {
    const char* name;
    Bytes text;
  } texts[] = {
      {"CDATA section", "<a><![CDATA[x<y>]]></a>"},
      {"converted from UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a b=\"\xE4\xB8\xAD\"/>"},
      {"nested with texts", "<a>u<a><a>v<a>t</a></a></a></a>"},
      {"no element", "<?xml version=\"1.0\"?>"},
  };
  for (const auto& t : texts) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromBytes(t.text)) << t.name;
    EXPECT_TRUE(LoadsSameElements(t.text, doc)) << t.name;
  }
}

TEST(LoadsSameElements, FalseForATextThatDoesNotLoad) {
  const XmlDocument empty;
  EXPECT_FALSE(LoadsSameElements("<a></b>", empty));
  EXPECT_FALSE(LoadsSameElements("<a><![CDATA[x</a>", empty));
}

}  // namespace
}  // namespace wexlor
