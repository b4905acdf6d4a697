// The place and cell game with an outer map for the scripts' zoom-map
// commands: map 1 (8 x 6, kept in memory when left, encounter table 1,
// group file 4, attacks fought on a zoom map) is the outer map, map 2
// (5 x 4 of tile 4, the one entry of "zoommapdef0.dat") the zoom map.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "data/maps/enc_table.h"
#include "platform/win_draw.h"
#include "script_cell_fixture.h"
#include "world/maps/map_buffer.h"

class ZoomScriptTest : public ScriptCellTest {
 protected:
  static constexpr uint8_t kZoomTile = 4;
  // More keys of the zoom map's game data (read when the game starts).
  virtual std::string ZoomMapKeys() const { return ""; }
  void SetUp() override {
    ScriptCellTest::SetUp();
    // Table 1: a rat, the relic item and a kind-0 entry of the hero; table 2: a raft.
    dir.Write("enctab1.dat", "ENCTABLE: 4 1 0 3\nENC: 1 CREATURE 1\nENC: 1 ITEM 2\nENC: 1 0 2\n");
    dir.Write("enctab2.dat", "ENCTABLE: 2 1 0 3\nENC: 1 VEHICLE 1\n");
    MapData(1, "MBUFFER: 1\nGROUP: 3\nENCTABLE: 1\nEGTABLE: 4\nAIATTACKTYPE: ZOOM\nCLIST: 8\nEND\n");
    MapData(2, "GROUP: 3\n" + ZoomMapKeys() + "CLIST: 8\nEND\n");
    CBArray grid;
    ASSERT_EQ(grid.Init(5, 4, 2), 1);
    const uint8_t cell[2] = {kZoomTile, 0};
    grid.FillPattern(cell, 2);
    ASSERT_EQ(grid.Save("DATA1\\two.map"), 1);
    dir.Write("zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 2\n");
    Enter();
  }
  // The party leaves map 1 from (x, y) for map 2: map 1 is kept in memory
  // as the outer map, the return cell (x, y).
  void LeaveOuterMap(int16_t x = 3, int16_t y = 4) {
    ASSERT_EQ(game->PushReturnMap(1, x, y), 1);
    ASSERT_EQ(game->ChangeMap(2, 1, 1, 1), 1);
    ASSERT_NE(Outer(), nullptr);
    game->RedrawPending = 0;
    ClearPrintedLines();
  }
  CMapBuffer* Outer() const { return game->GetReturnMapBuffer(); }
  // Whether the headless frame shows a pixel of the tile's colour (its
  // frames are blue 10 x ID on red and green 10).
  static bool FrameShows(uint16_t tile) {
    const win::Frame* f = win::GetFrame(gMainWindow);
    const uint32_t colour = 0x0A0A00u + 10u * tile;
    return f && std::find(f->pixels.begin(), f->pixels.end(), colour) != f->pixels.end();
  }
  CGCreature* OuterCreature(int position) const {
    CMapBuffer* b = Outer();
    return b && position <= b->Creatures->GetSize() ? static_cast<CGCreature*>(b->Creatures->Get(position)) : nullptr;
  }
  // The tile on the outer map's overlay at the cell.
  uint16_t OuterOverlay(int x, int y) const {
    uint8_t pixel[4] = {};
    Outer()->Overlay->GetPixel(pixel, x, y);
    return static_cast<uint16_t>(pixel[0] | (pixel[1] << 8));
  }
  // A failing line's own message among what it printed (the lower layers
  // may have printed theirs before it).
  bool FailsWith(const std::string& command, const std::string& message) {
    const int ran = Run({"10 " + command, "20 M next"});
    const std::vector<std::string> printed = Printed();
    auto has = [&](const std::string& text) {
      return std::find(printed.begin(), printed.end(), text) != printed.end();
    };
    return ran == 0 && has(message) && has("SCRIPT ERROR: Line 0") && !has("next");
  }
};
