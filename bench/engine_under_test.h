#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "xml/text.h"

namespace wexlor::bench {

// What every engine is asked to do, on the same bytes. Each works on
// documents of its own and releases them before the next call, except the
// one document that Keep loads for SaveKept.
class EngineUnderTest {
 public:
  virtual ~EngineUnderTest() = default;

  virtual std::string_view Name() const = 0;

  // Loads the bytes into a fresh document and releases it; false when the
  // engine refuses them.
  virtual bool Load(ByteView input) = 0;

  // Loads the bytes into the document that SaveKept writes out; false when
  // the engine refuses them.
  virtual bool Keep(ByteView input) = 0;

  // The kept document as text without added line breaks or indentation;
  // returns the text's length, so that the work cannot be optimised away.
  virtual std::size_t SaveKept() = 0;

  // The Apply step on a local.xml: load, find the first child of Settings
  // that has an attribute valued "EnableDownloaderSafeMode", replace its
  // attributes by type="1" value="false" key="EnableDownloaderSafeMode",
  // write the document out. False when no such child was found and written.
  virtual bool SafeModeStep(ByteView input) = 0;
};

std::unique_ptr<EngineUnderTest> MakeWexlorEngine();
std::unique_ptr<EngineUnderTest> MakePugixmlEngine();
std::unique_ptr<EngineUnderTest> MakeTinyxml2Engine();

// Wexlor's engine first, then its peers: the reports compare each peer with
// the first.
inline std::vector<std::unique_ptr<EngineUnderTest>> MakeAllEngines() {
  std::vector<std::unique_ptr<EngineUnderTest>> engines;
  engines.push_back(MakeWexlorEngine());
  engines.push_back(MakePugixmlEngine());
  engines.push_back(MakeTinyxml2Engine());
  return engines;
}

}  // namespace wexlor::bench
