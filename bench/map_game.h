// The scenario most benchmarks of the game play on, and a game on one of its
// maps: the benchmark's own folder under the temporary directory, its tile
// set and definitions, maps of one tile, and the game with its overhead
// display that loads them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "display/m_display.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "whole_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace bench {

// The benchmark's folder "drelm_bench_<name>" under the temporary
// directory: made afresh with its DATA1 folder the first time and made the
// working directory. A program has one, the name of its first call.
inline std::filesystem::path ScenarioRoot(const std::string& name) {
  static const std::filesystem::path root = [&name] {
    auto r = std::filesystem::temp_directory_path() / ("drelm_bench_" + name);
    std::filesystem::remove_all(r);
    std::filesystem::create_directories(r / "DATA1");
    std::filesystem::current_path(r);
    return r;
  }();
  return root;
}

// Map `map` of data set 1: side x side cells of tile `tile`.
inline void WriteGridMap(uint16_t map, int side, uint8_t tile = 1) {
  CBArray grid;
  grid.Init(side, side, 2);
  const uint8_t cell[2] = {tile, 0};
  grid.FillPattern(cell, 2);
  grid.Save(("DATA1\\" + std::to_string(map) + ".map").c_str());
}

// The tile set of data set 1 with a 4 x 4 frame for each tile: tile 1 open
// land and, when tiles is 2, tile 2 open water.
inline void WriteTileSet(int tiles) {
  if (tiles == 2)
    WriteWholeFile("DATA1/TILESET.dat",
                   "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 2\nF: 1 2\nEND\nTS: 1 4 1\nT: 1 1 ; UNBLOCKED LAND 0\n"
                   "T: 2 2 ; UNBLOCKED WATER 0\n");
  else
    WriteWholeFile("DATA1/TILESET.dat",
                   "QUORVELDAN1987 DATA V1\nFS: 1 4 4 4 1\nF: 1 1\nEND\nTS: 1 4 1\nT: 1 1 ; UNBLOCKED LAND 0\n");
  CBArray frame;
  frame.Init(4, 4, 4);
  frame.Save("DATA1\\1.til");
  if (tiles == 2) frame.Save("DATA1\\2.til");
}

// The creature definition 1, "Rat", and the item definition 1, "Gold".
inline const char kRatDef[] = "CLIST: 1\nC: 1 \"Rat\" 1 1 LAND HOSTILE 4 10 1 1 3 0 5 0\nEND\n";
inline const char kGoldDef[] = "ILIST: 1\nI: 1 \"Gold\" 1 CURRENCY 10m\nEND\n";

// objdefs.dat of data set 1: the rat, and the gold when asked.
inline void WriteRatDefs(bool gold) {
  WriteWholeFile("DATA1/objdefs.dat", std::string("QUORVELDAN1987 DATA V1\n") + kRatDef + (gold ? kGoldDef : ""));
}

// A game of data set 1 with its overhead display on the data set's tile
// set; writeScenario, when given, runs first. Enter puts it on a map.
struct MapGame {
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CMDisplay> display = std::make_unique<CMDisplay>();
  CGameUIControl control;
  std::unique_ptr<CGame> game = std::make_unique<CGame>();
  CScriptEngine engine;

  explicit MapGame(void (*writeScenario)() = nullptr) {
    if (writeScenario) writeScenario();
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    LoadCreateTSFSByDataID(&t, &f, 1, nullptr);
    tiles.reset(t);
    frames.reset(f);
    display->Init(0, 0, 11, 9, 1);
    display->SetTileFrameSets(t, f);
    game->Init(&control, display.get(), 1);
  }
  ~MapGame() { game.reset(); }
  MapGame(const MapGame&) = delete;
  MapGame& operator=(const MapGame&) = delete;

  // The map entered at (x, y), the display and sound off so that nothing
  // draws or plays.
  void Enter(uint16_t map, int16_t x, int16_t y) {
    game->ChangeMap(map, x, y, 0);
    game->DisplayOn = 0;
    game->SoundOn = 0;
  }
  int Run(CScriptCommand* line) { return game->RunScriptCommand(&engine, line); }
};

// A game of data set 1 held in place, with an overhead display of cells x
// cells at scale on the data set's tile set (in full-screen-buffer mode when
// asked), in a headless window of windowSide pixels a side when windowSide
// is not 0; prepare, when given, runs first.
struct PlacedGame {
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  CMDisplay display;
  CGameUIControl control;
  CGame game;

  PlacedGame(const std::function<void()>& prepare, int windowSide, int16_t cells, int16_t scale, bool fsb = false) {
    if (prepare) prepare();
    if (windowSide) {
      win::headless::ResetForTest("12:00:00.000", windowSide, windowSide);
      gMainWindow = nullptr;
      ACreateMainWindow(0, 0, windowSide, windowSide);
    }
    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    LoadCreateTSFSByDataID(&t, &f, 1, nullptr);
    tiles.reset(t);
    frames.reset(f);
    display.Init(0, 0, cells, cells, scale);
    display.SetTileFrameSets(tiles.get(), frames.get());
    if (fsb) display.SetFSBMode(1);
    game.Init(&control, &display, 1);
  }
  PlacedGame(const PlacedGame&) = delete;
  PlacedGame& operator=(const PlacedGame&) = delete;
};

}  // namespace bench
