/*
 * Adapts tinyxml2 to the EngineUnderTest interface so the benchmark can run it beside the
 * application's own engine. Load parses into a throwaway document and reports only success. Keep
 * parses into the member kept_, and SaveKept later prints that stored document, so Keep must run
 * before SaveKept for it to measure the input. SafeModeStep parses, rewrites the matching setting
 * under Settings and prints the result.
 */
#include <cstring>

#include <tinyxml2.h>

#include "bench/engine_under_test.h"

namespace wexlor::bench {
namespace {

// The attribute value that selects the setting to rewrite; SafeModeStep also writes it back as the
// new "key".
constexpr char kSafeModeKey[] = "EnableDownloaderSafeMode";

// tinyxml2 with its default options (whitespace kept, entities decoded),
// writing in compact mode: no indentation and no added line breaks. It
// refuses documents nested deeper than its fixed depth limit.
class Tinyxml2Engine final : public EngineUnderTest {
 public:
  std::string_view Name() const override { return "tinyxml2"; }

  bool Load(ByteView input) override {
    tinyxml2::XMLDocument document;
    // Passing the size lets the input carry no terminating zero byte; the parsed document is
    // dropped at once.
    return document.Parse(input.data(), input.size()) == tinyxml2::XML_SUCCESS;
  }

  bool Keep(ByteView input) override {
    return kept_.Parse(input.data(), input.size()) == tinyxml2::XML_SUCCESS;
  }

  std::size_t SaveKept() override { return SavedLength(kept_); }

  bool SafeModeStep(ByteView input) override {
    tinyxml2::XMLDocument document;
    if (document.Parse(input.data(), input.size()) != tinyxml2::XML_SUCCESS) return false;
    // Only the first top-level "Settings" element is searched, and its absence fails the step.
    tinyxml2::XMLElement* settings = document.FirstChildElement("Settings");
    if (settings == nullptr) return false;
    for (tinyxml2::XMLElement* setting = settings->FirstChildElement(); setting != nullptr;
         setting = setting->NextSiblingElement()) {
      for (const tinyxml2::XMLAttribute* attribute = setting->FirstAttribute(); attribute != nullptr;
           attribute = attribute->Next()) {
        // Any attribute whose value equals the key selects the element, whatever the attribute's
        // name; for example key="EnableDownloaderSafeMode" matches.
        if (std::strcmp(attribute->Value(), kSafeModeKey) != 0) continue;
        // Removes the current first attribute until none are left, so the three attributes below
        // are then appended in the order type, value, key.
        while (const tinyxml2::XMLAttribute* first = setting->FirstAttribute()) {
          setting->DeleteAttribute(first->Name());
        }
        setting->SetAttribute("type", "1");
        setting->SetAttribute("value", "false");
        setting->SetAttribute("key", kSafeModeKey);
        // Stops at the first match; the step succeeds when the printed document has a nonzero
        // length.
        return SavedLength(document) != 0;
      }
    }
    return false;
  }

 private:
  static std::size_t SavedLength(const tinyxml2::XMLDocument& document) {
    // With no file, the printer writes into memory; true selects compact output.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    return static_cast<std::size_t>(printer.CStrSize());
  }

  // The document that Keep fills and SaveKept prints.
  tinyxml2::XMLDocument kept_;
};

}  // namespace

std::unique_ptr<EngineUnderTest> MakeTinyxml2Engine() {
  return std::make_unique<Tinyxml2Engine>();
}

}  // namespace wexlor::bench
