#pragma once

#include "host/host_services.h"
#include "host/win32_file_system.h"

namespace wexlor {

// The host on Windows: every text goes to the wide form of the system call,
// converted from UTF-8, so nothing a user can name passes through the ANSI
// code page.
class Win32HostServices final : public HostServices {
 public:
  Win32HostServices() : files_(ownFiles_) {}
  // File operations go through `files`, which tests use to make any step fail.
  explicit Win32HostServices(FileSystem& files) : files_(files) {}
  Win32HostServices(const Win32HostServices&) = delete;
  Win32HostServices& operator=(const Win32HostServices&) = delete;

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

 private:
  Win32FileSystem ownFiles_;
  FileSystem& files_;
};

}  // namespace wexlor
