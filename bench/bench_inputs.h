#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "xml/text.h"

namespace wexlor::bench {

// One generated document. Inputs of one family differ only in `count`, the
// number of repeated units (settings, paragraphs, lines, sections, levels),
// so two of them side by side show how an operation scales.
struct BenchInput {
  std::string family;
  std::size_t count = 0;
  Bytes bytes;
  // Holds a Settings element with a child valued "EnableDownloaderSafeMode",
  // so the safe download mode step has something to change.
  bool holdsSafeModeSetting = false;

  std::string Name() const { return family + "_" + std::to_string(count); }
};

// Every input, generated once on first use and kept for the whole run: a
// realistic local.xml declared UTF-8 and the same declared gb2312, and each
// other family at sizes n, 10n, 100n and, for most families, 1000n (the
// settings declared gb2312 at the largest size only).
const std::vector<BenchInput>& BenchInputs();

}  // namespace wexlor::bench
