/*
 * Implements HostServices in memory. A test fills environment, registry, files, windowsDirectory
 * and ansiCodePage before the call, and can clear the three success flags to force failures.
 * Afterwards it reads the recorded vectors and exitCode. A lookup of a missing name, key or path
 * returns empty text or empty bytes.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host_services.h"

namespace wexlor::testing {

// An in-memory host that records every effect in one log, so tests can check
// what happened and in which order.
class FakeHost final : public HostServices {
 public:
  struct ProfileWrite {
    Text file, section, key;
    std::optional<Text> value;
  };
  struct Message {
    Text text, title;
  };

  std::map<Text, Text> environment;
  std::map<Text, Text> registry;  // full path as passed -> value
  std::map<Text, Bytes> files;
  bool profileWriteSucceeds = true;
  bool fileWriteSucceeds = true;
  bool launchSucceeds = true;
  Text windowsDirectory = "C:\\Windows";
  // Defaults to 936, the value kGbkCodePage stands for in these tests, so undeclared code page 936
  // bytes are accepted unless a test sets another page.
  unsigned ansiCodePage = 936;

  std::vector<ProfileWrite> profileWrites;
  std::vector<Message> messages;
  std::vector<Text> applicationPaths;
  std::vector<Text> commandLines;
  std::vector<std::pair<Text, Bytes>> fileWrites;
  std::vector<std::string> log;  // "message", "profile", "write", "end", "launch"
  // Empty until EndProgram is called, so a test can tell "never ended" apart from "ended with code
  // 0".
  std::optional<unsigned> exitCode;

  Text ReadEnvironmentVariable(const Text& name) override {
    auto it = environment.find(name);
    return it == environment.end() ? Text() : it->second;
  }
  // The root is ignored, so one path gives the same entry under any root.
  Text ReadRegistryText(RegistryRoot, const Text& fullPath) override {
    auto it = registry.find(fullPath);
    return it == registry.end() ? Text() : it->second;
  }
  Bytes ReadFileBytes(const Text& path) override {
    auto it = files.find(path);
    return it == files.end() ? Bytes() : it->second;
  }
  // The write is logged and recorded before the flag is checked, so a failed write still shows in
  // fileWrites while files keeps its old content.
  bool WriteFileBytes(const Text& path, ByteView bytes) override {
    log.push_back("write");
    fileWrites.emplace_back(path, Bytes(bytes));
    if (!fileWriteSucceeds) return false;
    files[path] = Bytes(bytes);
    return true;
  }
  bool WriteProfileEntry(const Text& file, const Text& section, const Text& key,
                         const std::optional<Text>& value) override {
    log.push_back("profile");
    // The entry is recorded whether or not the write is reported as successful.
    profileWrites.push_back({file, section, key, value});
    return profileWriteSucceeds;
  }
  void ShowMessage(const Text& text, const Text& title) override {
    log.push_back("message");
    messages.push_back({text, title});
  }
  unsigned AnsiCodePage() override { return ansiCodePage; }
  Text ReadWindowsDirectory() override { return windowsDirectory; }
  bool RunCommandLine(const Text& applicationPath, const Text& commandLine, bool wait,
                      int showMode) override {
    log.push_back("launch");
    applicationPaths.push_back(applicationPath);
    // A launch that waits gets a " [wait]" marker and a show mode other than kShowNormal gets a "
    // [show mode]" marker, so one string comparison checks all three arguments.
    commandLines.push_back(commandLine + (wait ? " [wait]" : "") +
                           (showMode == kShowNormal ? "" : " [show mode]"));
    return launchSucceeds;
  }
  // Unlike the real host, this returns to the code under test, so tests can see whether anything
  // runs after the end.
  void EndProgram(unsigned code) override {
    log.push_back("end");
    exitCode = code;
  }
};

}  // namespace wexlor::testing
