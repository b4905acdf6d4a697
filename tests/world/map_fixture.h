// A game object on a small scenario for the map tests: an overhead display
// with a tile set of 4-pixel frames, one definition of each object kind, and
// lone map grids written by the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/debug.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "support/scenario_dir.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"

// Tiles: 1 ground; the objects' tiles 5 creature, 6 item, 7 location, 8 vehicle.
enum : uint16_t { kGround = 1, kCreatureTile = 5, kItemTile = 6, kLocationTile = 7, kVehicleTile = 8 };

class MapTest : public ::testing::Test {
 protected:
  // The order matters: the tile set, frames and definitions are written to disk before the calls
  // that load them, and the display gets its tiles before the game is given the display.
  void SetUp() override {
    gDebugOn = 0;
    ClearPrintedLines();
    std::string ts = "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 8\nF: 1 8\nEND\nTS: 1 16 1\n";
    for (int id = 1; id <= 8; ++id)
      ts += "T: " + std::to_string(id) + " " + std::to_string(id) + " ; UNBLOCKED LAND 0\n";
    dir.Write("TILESET.dat", ts);
    // One frame file for each tile. The first pixel byte is 30 times the ID, so the frames differ,
    // and the largest value, 240, still fits in a byte.
    for (int id = 1; id <= 8; ++id) {
      CBArray frame;
      ASSERT_EQ(frame.Init(4, 4, 4), 1);
      const uint8_t pixel[4] = {static_cast<uint8_t>(30 * id), 10, 10, 0};
      frame.FillPattern(pixel, 4);
      ASSERT_EQ(frame.Save(("DATA1\\" + std::to_string(id) + ".til").c_str()), 1);
    }
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "CLIST: 2\nC: 1 \"Rat\" 5 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n"
              "LLIST: 1\nL: 1 \"Door\" 7 NORMAL NORMAL 0\nEND\n"
              "VLIST: 1\nV: 1 \"Raft\" 8 1 WATER 1.0 0\nEND\n"
              "ILIST: 1\nI: 1 \"Gold\" 6 CURRENCY 10m\nEND\n");
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    ASSERT_EQ(LoadCreateTSFSByDataID(&t, &f, 1, nullptr), 1);
    // The loader returns plain pointers. They are handed to their owners at once, so a failed
    // ASSERT further down does not leak them.
    tiles.reset(t);
    frames.reset(f);
    display = std::make_unique<CMDisplay>();
    ASSERT_EQ(display->Init(0, 0, 5, 5, 1), 1);
    ASSERT_EQ(display->SetTileFrameSets(tiles.get(), frames.get()), 1);
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    ClearPrintedLines();
  }
  // The game goes first, while the display and control it was given still exist.
  void TearDown() override {
    game.reset();
    gDebugOn = 0;
  }

  // A lone grid DATA1\<map>.map of w x h ground cells.
  void Grid(uint16_t map, int w = 8, int h = 6) {
    CBArray grid;
    ASSERT_EQ(grid.Init(w, h, 2), 1);
    // A cell is two bytes, low byte first, so this pair reads as tile 1.
    const uint8_t cell[2] = {kGround, 0};
    grid.FillPattern(cell, 2);
    ASSERT_EQ(grid.Save(("DATA1\\" + std::to_string(map) + ".map").c_str()), 1);
  }
  // DATA1\map<map>.dat with the header line.
  void MapData(uint16_t map, const std::string& text) {
    dir.Write("map" + std::to_string(map) + ".dat", "QUORVELDAN1987 DATA V1\n" + text);
  }
  // IDs count from 1. Returns null when there is no list, when the ID is past its end or when the
  // slot is empty.
  CGCreature* Creature(int id) const {
    if (!game->CreatureList || id > game->CreatureList->GetSize()) return nullptr;
    return static_cast<CGCreature*>(game->CreatureList->GetList()[id - 1]);
  }
  // Reads a 16-bit tile, low byte first. In a grid 8 wide, cell (2, 2) starts at byte (2 * 8 + 2)
  // * 2 = 36. No overlay reads as 0, like an empty cell. The cell must lie inside the grid.
  uint16_t OverlayAt(int x, int y) const {
    CBArray* o = display->GetOverlay();
    if (!o) return 0;
    const uint8_t* cell = o->data + (y * o->width + x) * 2;
    return static_cast<uint16_t>(cell[0] | (cell[1] << 8));
  }
  bool Printed(const std::string& text) const {
    for (const std::string& line : PrintedLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // A map counts as buffered only if its ID is known and the slot at that position still holds a
  // record.
  bool Buffered(uint16_t map) const {
    int32_t pos = -1;
    return game->MapBuffers->GetPosByID(map, &pos) && game->MapBuffers->Get(pos);
  }

  // Members are destroyed in reverse order, so this order is also a rule of lifetime: the display
  // uses the tiles and frames through plain pointers, and the scenario directory outlasts
  // everything loaded from it.
  testsupport::ScenarioDir dir;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CMDisplay> display;
  CGameUIControl control;
  std::unique_ptr<CGame> game;
};
