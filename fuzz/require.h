#pragma once

#include <cstdio>
#include <cstdlib>

namespace wexlor::fuzzing {

// A broken expectation ends the run the way a sanitizer finding does, so that
// libFuzzer keeps the input that caused it.
inline void Require(bool holds, const char* expectation) {
  if (holds) return;
  std::fprintf(stderr, "broken expectation: %s\n", expectation);
  std::abort();
}

}  // namespace wexlor::fuzzing
