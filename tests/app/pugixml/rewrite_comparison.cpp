#include "app/pugixml/rewrite_comparison.h"

#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "app/fake_host.h"
#include "app/fake_selection.h"
#include "app/safe_download_mode.h"
#include "expected_texts.h"

namespace wexlor::testing {
namespace {

constexpr ByteView kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr char kSettingKey[] = "EnableDownloaderSafeMode";
const auto kNoConverter = reinterpret_cast<iconv_t>(-1);

// Converts the two bytes at `in` with `decoder` into `out`; true when they
// are one whole character there.
bool DecodePair(iconv_t decoder, char*& in, std::size_t& inLeft, std::string& out) {
  if (decoder == kNoConverter || inLeft < 2) return false;
  char buffer[8];
  char* pairIn = in;
  std::size_t pairLeft = 2;
  char* bufferOut = buffer;
  std::size_t bufferLeft = sizeof buffer;
  if (iconv(decoder, &pairIn, &pairLeft, &bufferOut, &bufferLeft) == static_cast<std::size_t>(-1) || pairLeft != 0) {
    return false;
  }
  out.append(buffer, static_cast<std::size_t>(bufferOut - buffer));
  in += 2;
  inLeft -= 2;
  return true;
}

// `bytes` decoded by iconv from `encoding` into UTF-8. A two-byte character
// that `encoding` lacks is taken from `pairEncoding` when that has it.
// Nothing when iconv does not know the encoding or meets bytes that are no
// text in it.
std::optional<std::string> Decode(ByteView bytes, const char* encoding, const char* pairEncoding = nullptr) {
  const iconv_t decoder = iconv_open("UTF-8", encoding);
  if (decoder == kNoConverter) return std::nullopt;
  const iconv_t pairDecoder = pairEncoding != nullptr ? iconv_open("UTF-8", pairEncoding) : kNoConverter;
  std::string utf8;
  auto* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  bool decoded = true;
  while (decoded && inLeft > 0) {
    char chunk[4096];
    char* out = chunk;
    std::size_t outLeft = sizeof chunk;
    const std::size_t result = iconv(decoder, &in, &inLeft, &out, &outLeft);
    utf8.append(chunk, static_cast<std::size_t>(out - chunk));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) decoded = DecodePair(pairDecoder, in, inLeft, utf8);
  }
  iconv_close(decoder);
  if (pairDecoder != kNoConverter) iconv_close(pairDecoder);
  return decoded ? std::optional<std::string>(std::move(utf8)) : std::nullopt;
}

// glibc's CP936 lacks the user-defined areas, which Windows maps to
// private-use characters as GB18030 does.
std::optional<std::string> DecodeCodePage936(ByteView bytes) {
  return Decode(bytes, "CP936", "GB18030");
}

std::string DeclaredEncodingName(ByteView file) {
  pugi::xml_document document;
  // Latin-1 takes any bytes; the declaration itself is ASCII.
  document.load_buffer(file.data(), file.size(), pugi::parse_declaration, pugi::encoding_latin1);
  for (const pugi::xml_node node : document.children()) {
    if (node.type() == pugi::node_declaration) return node.attribute("encoding").value();
  }
  return {};
}

std::optional<std::string> DecodeOriginal(ByteView file) {
  if (file.starts_with(kUtf8ByteOrderMark)) return Decode(file.substr(kUtf8ByteOrderMark.size()), "UTF-8");
  if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) return Decode(file, "UTF-16");
  // Without a byte above ASCII, and without a mark, the text is ASCII to
  // XML's detection of the encoding, whatever the declaration names.
  if (std::none_of(file.begin(), file.end(), [](char c) { return (c & 0x80) != 0; })) return std::string(file);
  const std::string name = DeclaredEncodingName(file);
  if (name.empty()) {
    std::optional<std::string> utf8 = Decode(file, "UTF-8");
    return utf8 ? utf8 : DecodeCodePage936(file);
  }
  // What these names mean on Windows.
  if (strcasecmp(name.c_str(), "gb2312") == 0 || strcasecmp(name.c_str(), "gbk") == 0) return DecodeCodePage936(file);
  return Decode(file, name.c_str());
}

// One step through a document: an element's start (with its attributes) or
// end (node_null), a run of text and CDATA, a comment, a processing
// instruction or a document type.
struct Item {
  pugi::xml_node_type type;
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string value;
  bool operator==(const Item&) const = default;
};

std::string Describe(const Item& item) {
  if (item.type == pugi::node_null) return "an end tag";
  if (item.type != pugi::node_element) return "node of type " + std::to_string(item.type) + " '" + item.value + "'";
  std::string tag = "<" + item.name;
  for (const auto& [name, value] : item.attributes) tag += " " + name + "=\"" + value + "\"";
  return tag + ">";
}

// The items of a document in order, without whitespace-only text.
std::vector<Item> Outline(const pugi::xml_document& document) {
  std::vector<Item> items;
  std::string text;
  const auto endText = [&] {
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) items.push_back({pugi::node_pcdata, {}, {}, text});
    text.clear();
  };
  pugi::xml_node node = document.first_child();
  while (node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      text += node.value();
    } else {
      endText();
      Item item{node.type(), node.name(), {}, node.value()};
      for (const pugi::xml_attribute attribute : node.attributes()) {
        item.attributes.emplace_back(attribute.name(), attribute.value());
      }
      items.push_back(std::move(item));
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    // Leave the node, and every element whose last child it is.
    for (;;) {
      if (node.type() == pugi::node_element) {
        endText();
        items.push_back({pugi::node_null, {}, {}, {}});
      }
      if (node.next_sibling()) {
        node = node.next_sibling();
        break;
      }
      node = node.parent();
      if (node.type() == pugi::node_document) {
        node = pugi::xml_node();
        break;
      }
    }
  }
  endText();
  return items;
}

std::optional<std::vector<Item>> Parse(const std::optional<std::string>& utf8, std::string& problem) {
  if (!utf8) {
    problem = "cannot be decoded";
    return std::nullopt;
  }
  pugi::xml_document document;
  const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
  const pugi::xml_parse_result result = document.load_buffer(utf8->data(), utf8->size(), options, pugi::encoding_utf8);
  if (!result) {
    problem = std::string("does not parse: ") + result.description() + " at " + std::to_string(result.offset);
    return std::nullopt;
  }
  return Outline(document);
}

bool HoldsTheSetting(const Item& element) {
  return std::any_of(element.attributes.begin(), element.attributes.end(),
                     [](const auto& attribute) { return attribute.second == kSettingKey; });
}

}  // namespace

std::string DifferenceSeenByPugixml(ByteView original, ByteView written, ByteView value) {
  std::string problem;
  const std::optional<std::vector<Item>> before = Parse(DecodeOriginal(original), problem);
  if (!before) return "the original " + problem;
  const std::optional<std::vector<Item>> after = Parse(DecodeCodePage936(written), problem);
  if (!after) return "the written file " + problem;

  const std::vector<std::pair<std::string, std::string>> switched = {
      {"type", "1"}, {"value", std::string(value)}, {"key", kSettingKey}};
  bool settingChanged = false;
  int depth = 0;
  for (std::size_t k = 0; k < std::max(before->size(), after->size()); ++k) {
    if (k == before->size()) return "the written file has more: " + Describe((*after)[k]);
    if (k == after->size()) return "the written file lacks " + Describe((*before)[k]);
    const Item& was = (*before)[k];
    const Item& is = (*after)[k];
    if (was != is) {
      const bool isTheSetting = !settingChanged && depth == 1 && was.type == pugi::node_element &&
                                is.type == pugi::node_element && was.name == is.name && HoldsTheSetting(was) &&
                                is.attributes == switched;
      if (!isTheSetting) return Describe(was) + " became " + Describe(is);
      settingChanged = true;
    }
    if (was.type == pugi::node_element) ++depth;
    if (was.type == pugi::node_null) --depth;
  }
  return {};
}

std::string CheckSafeModeStepWithPugixml(ByteView file) {
  FakeHost host;
  host.files["\\Origin\\local.xml"] = Bytes(file);
  UpdateSafeDownloadMode(host, FakeSelection({RadioButton::akamai, RadioButton::turo_off}));
  const bool success = std::any_of(host.messages.begin(), host.messages.end(), [](const FakeHost::Message& message) {
    return message.text == expected::kSafeModeChanged;
  });
  if (host.fileWrites.size() > 1) return "the file was written more than once";
  if (host.fileWrites.empty()) return success ? "success was reported without a write" : "";
  if (!success) return "the file was written without the success message";
  return DifferenceSeenByPugixml(file, host.fileWrites[0].second, "false");
}

}  // namespace wexlor::testing
