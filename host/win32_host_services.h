#pragma once

#include "host/host_services.h"

namespace wexlor {

// The host on Windows: every text goes to the wide form of the system call,
// converted from UTF-8, so nothing a user can name passes through the ANSI
// code page.
class Win32HostServices final : public HostServices {
 public:
  Text ReadEnvironmentVariable(const Text& name) override;
  Text ReadRegistryText(RegistryRoot root, const Text& fullPath) override;
  Bytes ReadFileBytes(const Text& path) override;
  bool WriteFileBytes(const Text& path, ByteView bytes) override;
  bool WriteProfileEntry(const Text& file, const Text& section, const Text& key,
                         const std::optional<Text>& value) override;
  void ShowMessage(const Text& text, const Text& title) override;
  unsigned AnsiCodePage() override;
  Text ReadWindowsDirectory() override;
  bool RunCommandLine(const Text& applicationPath, const Text& commandLine, bool wait,
                      int showMode) override;
  void EndProgram(unsigned exitCode) override;
};

}  // namespace wexlor
