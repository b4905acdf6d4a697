// A small game for the tests of the scripts' place and cell commands: an
// overhead display of 5 x 5 cells with 4-pixel frames, a tile set with
// ground, water and wall, two maps with border rules, a character on its
// creature, and scripts written by the test and run by number.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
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
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win_headless.h"
#include "script/script_engine.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"

// Tiles: 1 ground (LAND), 2 water (WATER), 3 wall (BLOCKED), 4 to 20 more
// ground; the objects show 5 creature, 6 item, 7 location, 8 vehicle.
enum : uint16_t { kLand = 1, kWater = 2, kWall = 3, kRatTile = 5, kItemTile = 6, kDoorTile = 7, kRaftTile = 8 };
constexpr int kTiles = 20;

class ScriptCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    gDebugOn = 0;
    // A headless window to draw the view on.
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ASSERT_EQ(ACreateMainWindow(0, 0, 200, 200), 1);
    std::string ts = "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 " + std::to_string(kTiles) + "\nF: 1 " +
                     std::to_string(kTiles) + "\nEND\nTS: 1 32 1\n";
    for (int id = 1; id <= kTiles; ++id) {
      const char* terrain = id == kWater ? "UNBLOCKED WATER" : id == kWall ? "BLOCKED BLOCKED" : "UNBLOCKED LAND";
      ts += "T: " + std::to_string(id) + " " + std::to_string(id) + " ; " + terrain + " 0\n";
    }
    dir.Write("TILESET.dat", ts);
    for (int id = 1; id <= kTiles; ++id) {
      CBArray frame;
      ASSERT_EQ(frame.Init(4, 4, 4), 1);
      const uint8_t pixel[4] = {static_cast<uint8_t>(10 * id), 10, 10, 0};
      frame.FillPattern(pixel, 4);
      ASSERT_EQ(frame.Save(("DATA1\\" + std::to_string(id) + ".til").c_str()), 1);
    }
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "CLIST: 2\nC: 1 \"Rat\" 5 1 LAND HOSTILE 4 10 1 1 3 0 5 0\n"
              "C: 2 \"Hero\" 9 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n"
              "LLIST: 1\nL: 1 \"Door\" 7 NORMAL NORMAL 0\nEND\n"
              "VLIST: 1\nV: 1 \"Raft\" 8 1 WATER 1.0 0\nEND\n"
              "ILIST: 2\nI: 1 \"Gold\" 6 CURRENCY 10m\nI: 2 \"Relic\" 6 CURRENCY 10m\nEND\n");
    // Map 1: 8 x 6, wrapping east and west, filled with tile 9 north,
    // echoing its edge south. Map 2: 5 x 4 without borders.
    dir.Write("MAPSET.dat",
              "QUORVELDAN1987 DATA V1\nM: 1 one ; 2 2 0\nB: E W ; WRAP\nB: N ; FILL 9\nB: S ; ECHO\n"
              "M: 2 two ; 1 1 0\n");
    Grid("one", 8, 6);
    Grid("two", 5, 4);
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    ASSERT_EQ(LoadCreateTSFSByDataID(&t, &f, 1, nullptr), 1);
    tiles.reset(t);
    frames.reset(f);
    display = std::make_unique<CMDisplay>();
    ASSERT_EQ(display->Init(0, 0, 5, 5, 1), 1);
    ASSERT_EQ(display->SetTileFrameSets(tiles.get(), frames.get()), 1);
  }
  void TearDown() override {
    game.reset();
    gDebugOn = 0;
  }

  // DATA1\<name>.map of w x h ground cells.
  static void Grid(const std::string& name, int w, int h) {
    CBArray grid;
    ASSERT_EQ(grid.Init(w, h, 2), 1);
    const uint8_t cell[2] = {kLand, 0};
    grid.FillPattern(cell, 2);
    ASSERT_EQ(grid.Save(("DATA1\\" + name + ".map").c_str()), 1);
  }
  void MapData(uint16_t map, const std::string& text) const {
    dir.Write("map" + std::to_string(map) + ".dat", "QUORVELDAN1987 DATA V1\n" + text);
  }
  // A new game on map 1 with the character "Hero" (moves on land, base
  // tile 9, INT and CHA 20) at (2, 2).
  void Enter() {
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    auto* pc = new CPCObject;
    pc->Creature = new CGCreature;
    auto* def = new CGCreatureDef;
    SetOwnedString(&def->Name, "Hero");
    def->TCap = 5;
    def->Tile = 9;
    pc->Creature->Def = def;
    pc->Creature->X = 2;
    pc->Creature->Y = 2;
    pc->BaseTile = 9;
    pc->Attributes[3] = 20;
    pc->Attributes[5] = 20;
    game->ActivePC = pc;
    game->PartyTile = 9;
    game->RedrawPending = 0;
    ClearPrintedLines();
  }
  // Gives the character an inventory of those stacks {definition, quantity}.
  void Inventory(const std::vector<std::pair<uint16_t, int32_t>>& stacks) const {
    auto* inv = new CGInventory;
    inv->Items = new CVPList;
    inv->Items->Init(static_cast<int32_t>(stacks.size()));
    for (size_t i = 0; i < stacks.size(); ++i) {
      auto* item = new CGItem;
      item->DefID = stacks[i].first;
      item->Def = static_cast<CGItemDef*>(game->ItemDefs->Get(stacks[i].first));
      item->Quantity = stacks[i].second;
      inv->Items->Set(static_cast<int32_t>(i + 1), item);
    }
    inv->ItemDefs = game->ItemDefs;
    delete game->ActivePC->Inventory;
    game->ActivePC->Inventory = inv;
  }

  // DATA1\script<id>.dat of the lines.
  void Script(int id, const std::vector<std::string>& lines) const {
    std::string text = "SCRIPT: " + std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    dir.Write("script" + std::to_string(id) + ".dat", text + "END\n");
  }
  // Runs script 1 of the lines: RunScriptByID's result. The runner does not
  // redraw after the commands, so that their redraw requests stay to be seen.
  int Run(const std::vector<std::string>& lines) {
    Script(1, lines);
    game->ScriptRedraw = 0;
    return game->RunScriptByID(1, 0);
  }
  // Where a command line sends the script: "next" (the following line),
  // the line ID it jumped to (40 to 70, 100, 200, 300), "end" (a jump to 0)
  // or "fail"; what it printed besides is cleared.
  std::string Branch(const std::string& command) {
    std::vector<std::string> lines = {"10 " + command, "20 M next", "30 BREAK"};
    for (const char* id : {"40", "50", "60", "70", "100", "200", "300"}) {
      lines.push_back(std::string(id) + " M " + id);
      lines.push_back(std::string(id) + "5 BREAK");
    }
    const int ran = Run(lines);
    const std::vector<std::string> printed = Printed();
    if (!ran) return "fail";
    return printed.empty() ? "end" : printed.back();
  }
  // What was printed since the last call, without the empty row in progress;
  // clears it.
  static std::vector<std::string> Printed() {
    std::vector<std::string> lines = PrintedLines();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    ClearPrintedLines();
    return lines;
  }
  // The lines of a failing command: its own, the line error, the runner's.
  static std::vector<std::string> Failed(const std::string& line, int slot) {
    return {line, "SCRIPT ERROR: Line " + std::to_string(slot), "ERROR (RunScript): Could not run script"};
  }
  uint16_t Cell(int x, int y) const { return game->MapCells[y * game->MapWidth + x]; }
  void SetCell(int x, int y, uint16_t tile) const { game->MapCells[y * game->MapWidth + x] = tile; }
  CGItem* MapItem(int id) const { return static_cast<CGItem*>(game->ItemList->Get(id)); }
  CGItemDef* ItemDef(int id) const { return static_cast<CGItemDef*>(game->ItemDefs->Get(id)); }

  testsupport::ScenarioDir dir;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CMDisplay> display;
  CGameUIControl control;
  std::unique_ptr<CGame> game;
};
