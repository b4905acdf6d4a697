// Arbitrary bytes as a save's "save.dat" and a scenario's "DefaultsLast.dat": read into a fresh game, the save
// written back and read again.
#include <cstdint>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "world/game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("game-dat");
  fuzz_tree::WriteTree(data, size, {"save/Default1/save.dat", "DATA1/DefaultsLast.dat"});
  ClearPrintedLines();
  {
    CGame game;
    game.LoadGameDefaultsLastFile("INVORDER:");
    game.LoadGameDat();
    if (game.SaveGameDat()) {
      CGame again;
      again.LoadGameDat();
    }
  }
  ClearPrintedLines();
  return 0;
}
