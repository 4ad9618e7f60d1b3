#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "xml/text.h"

namespace wexlor::test {

// The files of one directory, by name, with their content.
using DirectoryFiles = std::map<Text, Bytes>;

// Whether a name is one the replacement gives the files it makes beside the
// target: "~", random digits and letters, then ".new" or ".old".
bool IsLeftoverName(const Text& name);

// Whether `after` is what replacing the content of `target` in a directory
// that held `before` may leave: the target holds its old content (or is
// still missing) or the new content, each in full; `reported` is true exactly
// when it holds the new content; every other file that was there is there
// unchanged; and every file added is named as a leftover of the replacement.
::testing::AssertionResult OldOrNewInFull(const DirectoryFiles& before, const DirectoryFiles& after,
                                          const Text& target, const Bytes& newContent, bool reported);

// Whether what a power loss left of the directory holds the target's old
// content or the new one in full. Only a swap that the system stopped
// half-way may leave the target's name free for a moment, until the original
// is put back; its old content must then be whole under a leftover name.
::testing::AssertionResult OldOrNewAfterPowerLoss(const DirectoryFiles& before, const DirectoryFiles& after,
                                                  const Text& target, const Bytes& newContent,
                                                  bool swapStoppedHalfWay);

}  // namespace wexlor::test
