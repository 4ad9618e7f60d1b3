/*
 * Feeds UpdateSafeDownloadMode hostile or oversized local.xml files through FakeHost. It checks
 * that the step writes exactly once when it fully understood the file and never otherwise. Each
 * written file is loaded again and compared node by node with the document the step loaded, and
 * only the one setting element may change, to the switched-off attributes. The cases include empty
 * and zero-filled files, a 16 MB tag, a million attributes, unterminated quotes and CDATA, invalid
 * UTF-8, UTF-16, byte-order marks, nesting 100000 levels deep and 1 MB names.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "app/fake_host.h"
#include "app/fake_selection.h"
#include "app/file_encoding.h"
#include "xml/code_page.h"
#include "app/safe_download_mode.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

constexpr char kSettingsPath[] = "C:\\ProgramData\\Origin\\local.xml";
constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kDepth = 100000;
// The setting as it is before the step, with value "true".
constexpr char kSetting[] = "  <Setting key=\"EnableDownloaderSafeMode\" value=\"true\" type=\"1\"/>\r\n";
// The exact attribute list that the changed element must read back with; the value is "false", and
// type and key are unchanged.
const AttributeList kSwitchedOff = {{"type", "1"}, {"value", "false"}, {"key", "EnableDownloaderSafeMode"}};

Bytes Repeat(ByteView piece, std::size_t count) {
  Bytes repeated;
  // Reserving first avoids repeated regrowth for the large inputs, for example 100000 copies of
  // "<e>" make 300000 bytes.
  repeated.reserve(piece.size() * count);
  for (std::size_t k = 0; k < count; ++k) repeated.append(piece);
  return repeated;
}

// A local.xml whose Settings element holds `children` and the safe download
// mode setting behind them.
Bytes SettingsFile(ByteView children, ByteView setting = kSetting) {
  // The setting goes last, after the children, so every hostile neighbour is parsed before the
  // step reaches it.
  return "<?xml version=\"1.0\"?>\r\n<Settings>\r\n" + Bytes(children) + Bytes(setting) + "</Settings>\r\n";
}

Bytes ManyAttributes(std::size_t count) {
  Bytes tag = "  <Setting";
  // For a count of 3 this gives `  <Setting a0="0" a1="1" a2="2"/>` followed by CRLF.
  for (std::size_t k = 0; k < count; ++k) tag += " a" + std::to_string(k) + "=\"" + std::to_string(k) + "\"";
  return tag + "/>\r\n";
}

Bytes Utf16LittleEndianWithByteOrderMark(ByteView text) {
  Bytes encoded = "\xFF\xFE";
  // Each byte gets a zero high byte, which gives correct UTF-16 only for ASCII text, as
  // SettingsFile("") is.
  for (char c : text) {
    encoded += c;
    encoded += '\0';
  }
  return encoded;
}

// The document the step loaded from `content`, read as the step reads it.
XmlDocument LoadedAsTheStepReadsIt(const Bytes& file) {
  XmlDocument document;
  // Uses code page 936, the FakeHost default, so the expected table comes from the same decision
  // the step makes. A refused file or a failed load leaves the document empty.
  const std::optional<LoadableContent> loadable = DecideFileEncoding(file, kGbkCodePage);
  if (loadable) document.LoadFromBytes(loadable->content, loadable->utf8);
  return document;
}

// Empty when `written` reads back into the table of `loaded` with nothing
// changed but one element's attributes, which became the switched-off
// setting; otherwise what differs.
std::string DifferenceBeyondTheSetting(const XmlDocument& loaded, const Bytes& written) {
  XmlDocument reread;
  if (!reread.LoadFromBytes(written)) return "the written file does not load";
  // The node count and the root index must match, so no element was added, dropped or moved to the
  // root.
  if (reread.nodes.size() != loaded.nodes.size() || reread.rootNode != loaded.rootNode) {
    return std::to_string(reread.nodes.size()) + " elements read back instead of " +
           std::to_string(loaded.nodes.size());
  }
  std::size_t changed = 0;
  for (std::size_t k = 0; k < loaded.nodes.size(); ++k) {
    const XmlNode& before = loaded.nodes[k];
    const XmlNode& after = reread.nodes[k];
    // A node must be unchanged, or equal to its old self with the attributes replaced by
    // kSwitchedOff; a second node changed that way fails the check.
    if (after == before) continue;
    XmlNode expected = before;
    expected.attributes = kSwitchedOff;
    if (after != expected) return "element " + std::to_string(k + 1) + " changed beyond the setting";
    if (++changed > 1) return "more than one element changed";
  }
  // Exactly one changed node is required; zero means the write left the setting as it was.
  return changed == 1 ? "" : "the setting did not change";
}

struct HostileFile {
  const char* name;
  Bytes content;
  bool written;  // whether the step rewrites the file
};

TEST(HostileLocalXml, TheStepWritesNothingItDidNotFullyUnderstand) {
  // The cases pair up: a 16 MB tag that is closed still allows a write, but one left open does
  // not. An unterminated quote in any element, even a neighbour, blocks the write. A UTF-8
  // byte-order mark does not block it.
  const HostileFile files[] = {
      {"empty", "", false},
      {"only zero bytes", Bytes(4096, '\0'), false},
      {"1 MB of <", Bytes(kMegabyte, '<'), false},
      {"a setting beside a start tag of 16 MB",
       SettingsFile("  <Setting key=\"Big\" value=\"" + Bytes(16 * kMegabyte, 'x') + "\" type=\"10\"/>\r\n"), true},
      {"a start tag of 16 MB left open before the setting",
       SettingsFile("  <Setting key=\"Big\" value=\"" + Bytes(16 * kMegabyte, 'x') + "\">\r\n"), false},
      {"10^6 attributes on a neighbour", SettingsFile(ManyAttributes(1000000)), true},
      {"an unterminated quote in the setting's key",
       SettingsFile("", "  <Setting key=\"EnableDownloaderSafeMode value=\"true\" type=\"1\"/>\r\n"), false},
      {"an unterminated quote in a neighbour", SettingsFile("  <Setting key=\"Locale value=\"zh_CN\"/>\r\n"), false},
      {"an unterminated CDATA section", SettingsFile("  <Note><![CDATA[a<b\r\n"), false},
      {"declared UTF-8 with invalid sequences",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Settings>\r\n"
       "  <Setting key=\"Dir\" value=\"D:\\\xE6\xB8\"/>\r\n" +
           Bytes(kSetting) + "</Settings>\r\n",
       false},
      {"UTF-16 with byte-order mark", Utf16LittleEndianWithByteOrderMark(SettingsFile("")), false},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + SettingsFile(""), true},
      {"UTF-8 byte-order mark under a UTF-8 declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings>" + Bytes(kSetting) + "</Settings>", true},
      {"100000 levels deep beside the setting", SettingsFile(Repeat("<e>", kDepth) + Repeat("</e>", kDepth)), true},
      {"100000 levels left open around the settings", Repeat("<e>", kDepth) + SettingsFile(""), false},
      {"an element name of 1 MB", SettingsFile("<" + Bytes(kMegabyte, 'n') + "/>"), true},
      {"an attribute name of 1 MB", SettingsFile("<Setting " + Bytes(kMegabyte, 'n') + "=\"1\"/>"), true},
  };
  for (const HostileFile& file : files) {
    testing::FakeHost host;
    // The step builds its path from this variable, so the file must sit at kSettingsPath to be
    // found.
    host.environment["ProgramData"] = "C:\\ProgramData";
    host.files[kSettingsPath] = file.content;
    // turo_off is selected, and its expected outcome is the "false" value in kSwitchedOff.
    UpdateSafeDownloadMode(host, testing::FakeSelection({RadioButton::akamai, RadioButton::turo_off}));

    // ASSERT stops the case before fileWrites[0] is read when no write happened.
    ASSERT_EQ(host.fileWrites.size(), file.written ? 1u : 0u) << file.name;
    if (!file.written) continue;
    EXPECT_EQ(DifferenceBeyondTheSetting(LoadedAsTheStepReadsIt(file.content), host.fileWrites[0].second), "")
        << file.name;
  }
}

}  // namespace
}  // namespace wexlor
