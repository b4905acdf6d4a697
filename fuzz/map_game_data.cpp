// Arbitrary bytes as a map data file "map1.dat" and the file it may include: its map game data loaded, saved and
// loaded again.
#include <cstdint>

#include "data/maps/map_game_data.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("map-game-data");
  fuzz_tree::WriteTree(data, size, {"DATA1/map1.dat", "DATA1/inc.dat"});
  ClearPrintedLines();
  CMapGameData* record = LoadMapGameDatDataMap(1, 1);
  if (record) {
    if (SaveMapGameDat(record, "save\\again.dat")) delete LoadMapGameDat("save\\again.dat", 1);
    delete record;
  }
  ClearPrintedLines();
  return 0;
}
