// Arbitrary bytes as "scenario.dat" and the one file it may include, read into a fresh game object.
#include <cstdint>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "world/game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("scenario");
  fuzz_tree::WriteTree(data, size, {"DATA1/scenario.dat", "DATA1/inc.dat", "DATA1/version.dat"});
  ClearPrintedLines();
  {
    CGame game;
    game.ReadConfigFile();
    game.LoadScenarioVersion();
  }
  ClearPrintedLines();
  return 0;
}
