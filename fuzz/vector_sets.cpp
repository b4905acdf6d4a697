// Arbitrary bytes as "VFSET.dat", "VTSET.dat", a frame image and a file of element lines: the first-person sets
// loaded as a game loads them, the lines appended to a frame as a script does, and borders drawn through a view.
#include <cstdint>

#include "display/mv_display.h"
#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/v_tile_set_file.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("vector-sets");
  fuzz_tree::WriteTree(data, size, {"DATA1/VFSET.dat", "DATA1/VTSET.dat", "DATA1/1.til", "DATA1/more.dat"});
  ClearPrintedLines();
  CVPIList* tiles = nullptr;
  CVPIList* frames = nullptr;
  if (LoadCreateVFVTSets(&tiles, &frames, 1)) {
    // A script's CreateVFrame appends the element lines of a file to a frame.
    if (auto* frame = static_cast<CVPTList*>(frames->GetByID(1))) {
      CVFLoadContext context;
      context.set = frames;
      context.frame = frame;
      context.elementsOnly = true;
      LoadCreateVFrameSet("DATA1", "more.dat", &context);
    }
    // A border of each tile and frame ID the sets may hold, drawn on a small view.
    for (uint16_t id = 1; id < 6; ++id) {
      CMVDisplay view;
      if (!view.SetImageSize(64, 32) || !view.SetRows(4) || !view.Init(0, 0, 1)) break;
      view.SetVSets(tiles, frames);
      view.SetBorder(static_cast<uint8_t>(2 + id % 2), id);
      view.Render();
    }
    FreeVTileSet(tiles);
    FreeVFrameSet(frames);
  }
  ClearPrintedLines();
  return 0;
}
