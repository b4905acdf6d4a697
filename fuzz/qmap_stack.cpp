// Arbitrary bytes as a save's stack order file "qmstack0.dat", applied to the quality map of a fresh game whose cells
// hold a few objects.
#include <cstdint>
#include <new>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "world/game.h"
#include "world/maps/q_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("qmap-stack");
  fuzz_tree::WriteTree(data, size, {"save/Default1/qmstack0.dat"});
  ClearPrintedLines();
  {
    CGame game;
    game.QMap = new (std::nothrow) CQMap;
    if (!game.QMap || !game.QMap->Init(8, 8, 16)) abort();
    // Two cells of stacked objects: a creature on an item, and two items.
    game.QMap->Add(1, 1, 4, 1);
    game.QMap->Add(1, 1, 1, 2);
    game.QMap->Add(3, 2, 4, 3);
    game.QMap->Add(3, 2, 4, 4);
    game.LoadQMapStackOrder();
  }
  ClearPrintedLines();
  return 0;
}
