/*
 * Adapts pugixml to the engine interface. Each call parses the bytes with the library's default
 * options, and output goes through a writer that appends into a string with raw formatting. Only
 * Keep loads into the member document, which SaveKept writes out again on every call. Load and
 * SafeModeStep use local documents that are released on return.
 */
#include <cstring>
#include <string>

#include <pugixml.hpp>

#include "bench/engine_under_test.h"

namespace wexlor::bench {
namespace {

constexpr char kSafeModeKey[] = "EnableDownloaderSafeMode";

class StringWriter final : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override {
    // Called by pugixml once per piece of output, possibly many times per save; each piece is
    // appended in order.
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

// pugixml with its default parse options (entities decoded, line ends
// normalised), writing raw: no indentation and no added line breaks.
class PugixmlEngine final : public EngineUnderTest {
 public:
  std::string_view Name() const override { return "pugixml"; }

  bool Load(ByteView input) override {
    pugi::xml_document document;
    return document.load_buffer(input.data(), input.size());
  }

  bool Keep(ByteView input) override { return kept_.load_buffer(input.data(), input.size()); }

  std::size_t SaveKept() override { return Save(kept_).size(); }

  bool SafeModeStep(ByteView input) override {
    pugi::xml_document document;
    if (!document.load_buffer(input.data(), input.size())) return false;
    for (pugi::xml_node setting : document.child("Settings").children()) {
      for (pugi::xml_attribute attribute : setting.attributes()) {
        // Matches on an attribute's value, not its name, and acts only on the first match. All
        // existing attributes are then removed before the three are appended in this order.
        if (std::strcmp(attribute.value(), kSafeModeKey) != 0) continue;
        setting.remove_attributes();
        setting.append_attribute("type") = "1";
        setting.append_attribute("value") = "false";
        setting.append_attribute("key") = kSafeModeKey;
        return !Save(document).empty();
      }
    }
    return false;
  }

 private:
  static std::string Save(const pugi::xml_document& document) {
    StringWriter writer;
    document.save(writer, "", pugi::format_raw);
    // Moving the text out of the writer hands over the string's buffer instead of copying it.
    return std::move(writer.text);
  }

  pugi::xml_document kept_;
};

}  // namespace

std::unique_ptr<EngineUnderTest> MakePugixmlEngine() {
  return std::make_unique<PugixmlEngine>();
}

}  // namespace wexlor::bench
