/*
 * Draws 300 random documents from fixed seeds, writes each with GetXmlText and loads the bytes
 * back with LoadFromBytes. The loaded table must match the original record for record, and writing
 * it again must give the same bytes. A second test applies random removals, insertions and moves
 * before the round trip and checks only that the bytes repeat. A third loads a fixed text with a
 * declaration, a comment, a CDATA section and nested groups, removes one element, and checks that
 * each live record's GetNodePath leads back to it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "node_printers.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

// Builds random documents whose every part survives being written and read
// back: names without blanks or markup bytes, values without blanks next to
// "=", texts that are not only blanks and hold no "]]>", and a ">" in a text
// only together with a "<" (which makes the writer wrap it).
class RandomDocumentMaker {
 public:
  // The seed alone fixes the document, because std::mt19937 is deterministic, so a failing seed
  // can be rerun.
  explicit RandomDocumentMaker(std::uint32_t seed) : random_(seed) {}

  // A table numbered as a load numbers it: every element after its
  // descendants, the document element last.
  XmlDocument Make() {
    XmlDocument doc;
    // The document element has parent 0 and starts at depth 0.
    AddElement(doc, 0, 0);
    // AddElement stores the document element after all of its descendants, so its index equals the
    // table size.
    doc.rootNode = static_cast<NodeIndex>(doc.nodes.size());
    return doc;
  }

 private:
  // Gives a value from 0 to bound - 1.
  std::size_t Below(std::size_t bound) { return random_() % bound; }

  Text Draw(const std::vector<const char*>& alphabet, std::size_t minLength, std::size_t maxLength) {
    Text drawn;
    // For Name, which uses 1 to 6, Below(6) gives 0 to 5, so the length is 1 to 6.
    std::size_t length = minLength + Below(maxLength - minLength + 1);
    // The length counts alphabet entries, and some entries are several bytes long.
    for (std::size_t k = 0; k < length; ++k) drawn += alphabet[Below(alphabet.size())];
    return drawn;
  }

  Text Name() {
    // The two-byte entries put double-byte characters into names.
    static const std::vector<const char*> kNameBytes = {"a", "b", "Z", "k", "_", "-", ".", ":", "7",
                                                        "\xD6\xD0", "\xCE\xC4"};
    return Draw(kNameBytes, 1, 6);
  }

  Text Value() {
    // Values may hold blanks, "=", ">" and entity text. The "spaces around =" reader case shows
    // that blanks next to "=" are lost, so values with them are redrawn.
    static const std::vector<const char*> kValueBytes = {"v", "1", " ", "=", "&amp;", "'", "/", "?",
                                                         ">", "\t", "\xD6\xD0"};
    // An empty draw has no "=", so it is always accepted.
    for (;;) {
      Text value = Draw(kValueBytes, 0, 8);
      bool blankNextToEquals = false;
      // For "v= 1" the "=" at position 1 has a blank after it, so the value is drawn again.
      for (std::size_t pos = value.find('='); pos != Text::npos; pos = value.find('=', pos + 1)) {
        bool blankBefore = pos > 0 && (value[pos - 1] == ' ' || value[pos - 1] == '\t');
        bool blankAfter = pos + 1 < value.size() && (value[pos + 1] == ' ' || value[pos + 1] == '\t');
        blankNextToEquals = blankNextToEquals || blankBefore || blankAfter;
      }
      if (!blankNextToEquals) return value;
    }
  }

  Text ElementText() {
    static const std::vector<const char*> kTextBytes = {"t", "x", " ", "\r\n", "\t", "&lt;", "\"",
                                                        "=", "!", "\xCE\xC4"};
    // One quarter of texts is empty, one quarter starts with "<", and the rest hold a "t" between
    // two draws.
    switch (Below(4)) {
      case 0:
        return {};
      case 1:
        // The leading "<" makes the writer wrap the text in CDATA, which keeps the ">". No entry
        // holds "]", so "]]>" cannot appear.
        return "<" + Draw(kTextBytes, 0, 4) + ">" + Draw(kTextBytes, 0, 4);
      default:
        // The middle "t" ensures the text is not only blanks.
        return Draw(kTextBytes, 0, 5) + "t" + Draw(kTextBytes, 0, 5);
    }
  }

  NodeIndex AddElement(XmlDocument& doc, NodeIndex parent, std::size_t depth) {
    XmlNode element{Name(), ElementText(), {}, {}, 0, 0};
    for (std::size_t k = Below(4); k > 0; --k) element.attributes.push_back({Name(), Value()});
    // Children stop four levels below the document element, which keeps documents small.
    std::size_t childCount = depth < 4 ? Below(4) : 0;
    // Children take their numbers before the element, so it is stored last.
    std::vector<NodeIndex> children;
    // The children get parent 0 because this element's index is not known until they are stored;
    // their parent is set below.
    for (std::size_t k = 0; k < childCount; ++k) children.push_back(AddElement(doc, 0, depth + 1));
    element.children = children;
    element.parent = parent;
    // The element is pushed next, so it takes size + 1; with three descendants already stored, it
    // becomes 4.
    element.index = static_cast<NodeIndex>(doc.nodes.size()) + 1;
    // Indexes are 1-based, hence the - 1 when indexing nodes.
    for (NodeIndex child : children) doc.nodes[static_cast<std::size_t>(child) - 1].parent = element.index;
    doc.nodes.push_back(element);
    return element.index;
  }

  std::mt19937 random_;
};

TEST(RoundTrip, WrittenDocumentsLoadBackToTheSameTableAndBytes) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    XmlDocument original = RandomDocumentMaker(seed).Make();
    const Text written = original.GetXmlText();
    XmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(written)) << "seed " << seed << ": " << written;
    // Comparing whole tables requires the loader to number records the way Make does.
    EXPECT_EQ(loaded.nodes, original.nodes) << "seed " << seed << ": " << written;
    EXPECT_EQ(loaded.rootNode, original.rootNode) << "seed " << seed;
    EXPECT_TRUE(loaded.deletedNodes.empty()) << "seed " << seed;
    // Writing the loaded table again must give byte-identical output.
    EXPECT_EQ(loaded.GetXmlText(), written) << "seed " << seed;
  }
}

// Removals, reused positions and moves leave a table in no load's order; what
// is written from it still reads back to the same bytes.
TEST(RoundTrip, EditedDocumentsLoadBackToTheSameBytes) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    XmlDocument doc = RandomDocumentMaker(seed).Make();
    std::mt19937 edits(seed);
    for (int step = 0; step < 6; ++step) {
      // The target is 1 to the current table size, which grows with each insertion.
      NodeIndex target = static_cast<NodeIndex>(edits() % doc.nodes.size()) + 1;
      switch (edits() % 3) {
        case 0:
          doc.RemoveNode(target);
          break;
        case 1: {
          // The inserted record is given a distinct name for each step.
          NodeIndex created = doc.InsertNode(target);
          const Text name = "new" + std::to_string(step);
          doc.ModifyNode(created, &name, nullptr, nullptr, std::nullopt);
          break;
        }
        default:
          // edits() % 5 gives 0 to 4, so the last argument ranges from -2 to 2.
          doc.ModifyNode(target, nullptr, nullptr, nullptr, static_cast<std::int32_t>(edits() % 5) - 2);
      }
    }
    // An edited table is not in load order, so only the bytes, not the records, are compared.
    const Text written = doc.GetXmlText();
    XmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(written)) << "seed " << seed << ": " << written;
    EXPECT_EQ(loaded.GetXmlText(), written) << "seed " << seed;
  }
}

TEST(RoundTrip, GetNodePathLeadsBackToEveryLiveElementOfALoadedDocument) {
  const Text source =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
      "<!-- settings -->\r\n"
      "<Settings>\r\n"
      "  <Setting key=\"A\" value=\"1\"/>\r\n"
      "  <Setting key=\"B\"><![CDATA[<raw>]]></Setting>\r\n"
      "  <Group name=\"\xD6\xD0\xCE\xC4\">\r\n"
      "    <Item>one</Item>\r\n"
      "    <Item><Leaf/><Leaf/></Item>\r\n"
      "  </Group>\r\n"
      "  <Setting/>\r\n"
      "</Settings>\r\n";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes(source));
  // One Settings, three Setting, one Group, two Item and two Leaf make nine.
  ASSERT_EQ(doc.GetNodeCount(), 9);
  // This removes the first Leaf of the second Item.
  doc.RemoveNode(doc.FindNodeIndex("Settings/Group/@2/@1"));
  for (NodeIndex k = 1; k <= doc.GetNodeCount(); ++k) {
    // A negative CheckNode means the removed record, which has no path to check.
    if (doc.CheckNode(k) < 0) continue;
    Text path = doc.GetNodePath(k);
    EXPECT_EQ(doc.FindNodeIndex(path), k) << "node " << k << " path " << path;
    NodeInfo info;
    ASSERT_TRUE(doc.GetNode(path, info)) << "node " << k << " path " << path;
    EXPECT_EQ(static_cast<const XmlNode&>(info), doc.nodes[static_cast<std::size_t>(k) - 1]) << "node " << k;
  }
}

}  // namespace
}  // namespace wexlor
