#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/engine_under_test.h"

namespace wexlor::bench {

// One right-aligned column heading per engine, in the engines' order.
inline void PrintEngineHeadings(const std::vector<std::unique_ptr<EngineUnderTest>>& engines,
                                int width) {
  for (const auto& engine : engines) {
    std::printf(" %*.*s", width, static_cast<int>(engine->Name().size()), engine->Name().data());
  }
}

}  // namespace wexlor::bench
