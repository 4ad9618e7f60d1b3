#pragma once

#include <optional>

#include "xml/text.h"

namespace wexlor {

enum class RegistryRoot { LocalMachine };

// The show mode a launched program starts with (the value of SW_SHOWNORMAL).
constexpr int kShowNormal = 1;

// Everything the switcher needs from the operating system. Every text that
// crosses it (paths, registry and environment values, messages) is UTF-8,
// which the host hands to the system in UTF-16: a folder name that the
// system's ANSI code page cannot hold reaches the right file all the same.
// Failures come back as empty results or false.
class HostServices {
 public:
  virtual ~HostServices() = default;

  // Empty when the variable is unset or empty.
  virtual Text ReadEnvironmentVariable(const Text& name) = 0;

  // The full path is cut at its last backslash into key path and value name;
  // an empty name reads the key's default value. Empty on any failure and for
  // any value that is not text.
  virtual Text ReadRegistryText(RegistryRoot root, const Text& fullPath) = 0;

  // The whole file; empty when it cannot be read or is empty.
  virtual Bytes ReadFileBytes(const Text& path) = 0;

  // Replaces the file's whole content; true only when every byte was written.
  virtual bool WriteFileBytes(const Text& path, ByteView bytes) = 0;

  // Sets key=value in [section] of an INI file; no value removes the entry.
  virtual bool WriteProfileEntry(const Text& file, const Text& section, const Text& key,
                                 const std::optional<Text>& value) = 0;

  // An OK-only, task-modal message box without owner; returns once dismissed.
  virtual void ShowMessage(const Text& text, const Text& title) = 0;

  // The system's ANSI code page: what the client's own files and the
  // registry's narrow text mean on this system.
  virtual unsigned AnsiCodePage() = 0;

  // The Windows directory, without a trailing backslash unless it is a
  // drive's root; empty when it cannot be read.
  virtual Text ReadWindowsDirectory() = 0;

  // Starts the program at `applicationPath`, a full path that is never
  // searched for, with the command line; false when the process cannot be
  // created.
  virtual bool RunCommandLine(const Text& applicationPath, const Text& commandLine, bool wait,
                              int showMode) = 0;

  // Ends the process at once. A host that cannot end the process returns,
  // and callers return straight after calling it.
  virtual void EndProgram(unsigned exitCode) = 0;
};

}  // namespace wexlor
