// Runs Apply's first step, UpdateSafeDownloadMode, on arbitrary local.xml
// bytes in an in-memory host and has pugixml read the file before and after:
// either nothing is written, or both hold the same settings but for the one
// that was switched (see tests/app/pugixml/rewrite_comparison.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/pugixml/rewrite_comparison.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault =
      wexlor::testing::CheckSafeModeStepWithPugixml(wexlor::ByteView(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
  wexlor::fuzzing::Require(fault.empty(), "the step writes nothing, or what pugixml reads as the same settings");
  return 0;
}
