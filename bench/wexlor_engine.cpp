/*
 * Adapts the application's own XmlDocument to EngineUnderTest. Load and Keep go through
 * LoadFromBytes, SaveKept measures the GetXmlText of the document Keep stored, and SafeModeStep
 * runs UpdateSafeDownloadMode against a host held in memory.
 */
#include "app/safe_download_mode.h"
#include "bench/engine_under_test.h"
#include "bench/memory_host.h"
#include "xml/xml_document.h"

namespace wexlor::bench {
namespace {

class WexlorEngine final : public EngineUnderTest {
 public:
  std::string_view Name() const override { return "wexlor"; }

  bool Load(ByteView input) override {
    XmlDocument document;
    return document.LoadFromBytes(input);
  }

  bool Keep(ByteView input) override { return kept_.LoadFromBytes(input); }

  std::size_t SaveKept() override { return kept_.GetXmlText().size(); }

  // The application's own step, reading and writing through a host in memory.
  bool SafeModeStep(ByteView input) override {
    MemoryHost host(input);
    UpdateSafeDownloadMode(host, selection_);
    // Success needs exactly one message shown and some bytes written.
    return host.messagesShown == 1 && !host.written.empty();
  }

 private:
  XmlDocument kept_;
  // Passed to every step and kept across calls.
  SafeModeOffSelection selection_;
};

}  // namespace

std::unique_ptr<EngineUnderTest> MakeWexlorEngine() {
  return std::make_unique<WexlorEngine>();
}

}  // namespace wexlor::bench
