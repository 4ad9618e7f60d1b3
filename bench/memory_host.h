#pragma once

#include <cstddef>
#include <optional>

#include "app/selection.h"
#include "host/host_services.h"

namespace wexlor::bench {

// A host whose only file is the local.xml it was given, read from and written
// to memory, so that the Apply step is timed without a disk in the way.
class MemoryHost final : public HostServices {
 public:
  explicit MemoryHost(ByteView localXml) : localXml_(localXml) {}

  Text ReadEnvironmentVariable(const Text&) override { return "C:\\ProgramData"; }
  Text ReadRegistryText(RegistryRoot, const Text&) override { return {}; }
  Bytes ReadFileBytes(const Text&) override { return Bytes(localXml_); }
  bool WriteFileBytes(const Text&, ByteView bytes) override {
    written = Bytes(bytes);
    return true;
  }
  bool WriteProfileEntry(const Text&, const Text&, const Text&, const std::optional<Text>&) override {
    return false;
  }
  void ShowMessage(const Text&, const Text&) override { ++messagesShown; }
  unsigned AnsiCodePage() override { return 936; }
  Text ReadWindowsDirectory() override { return {}; }
  bool RunCommandLine(const Text&, const Text&, bool, int) override { return false; }
  void EndProgram(unsigned) override {}

  Bytes written;
  std::size_t messagesShown = 0;

 private:
  ByteView localXml_;
};

// The window as it starts: safe download mode off.
class SafeModeOffSelection final : public Selection {
 public:
  bool IsSelected(RadioButton button) const override { return button == RadioButton::turo_off; }
};

}  // namespace wexlor::bench
