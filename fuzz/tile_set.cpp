// Arbitrary bytes as a tile-set file and its frame files, read as the game and the view map read them.
#include <cstdint>

#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array_set.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("tile-set");
  fuzz_tree::WriteTree(data, size,
                       {"DATA1/TILESET.dat", "DATA1/0.til", "DATA1/1.til", "DATA1/2.til", "DATA1/3.til",
                        "DATA1/4.til"});
  ClearPrintedLines();
  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  if (LoadCreateTSFSByDataID(&tiles, &frames, 1, nullptr)) {
    // A tile look-up of every ID a frame list may name walks the set.
    for (uint32_t id = 0; id < 8; ++id) tiles->Get(static_cast<uint16_t>(id));
    delete tiles;
    delete frames;
  }
  CTileSet* onlyTiles = nullptr;
  if (LoadCreateTSByDataID(&onlyTiles, 1, nullptr)) delete onlyTiles;
  CBArraySet* onlyFrames = nullptr;
  if (LoadCreateFSByDataID(&onlyFrames, 1, nullptr)) delete onlyFrames;
  ClearPrintedLines();
  return 0;
}
