#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "xml/text.h"

namespace wexlor::testing {

// The bytes of a file in tests/app/fixtures, or empty bytes when it cannot
// be read (the caller's expectation then fails on the content).
inline Bytes ReadFixture(const std::string& name) {
  std::ifstream file(WEXLOR_APP_FIXTURES + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace wexlor::testing
