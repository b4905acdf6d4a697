// A game for the tests of the scripts' run-time edits: an overhead display
// of four 8 x 8 frames of 4 bytes and two tiles (and the creatures' tile), a
// sound set of a WAV and an alias, a rat and a bat (the bat an NPC) on map 1,
// and a first-person display with two vector frames and two vector tiles.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "display/tile_set_file.h"
#include "display/v_frame.h"
#include "display/v_tile.h"
#include "display/v_tile_set_file.h"
#include "framework/debug.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/colors.h"
#include "framework/media/sound_set.h"
#include "framework/text/messages.h"
#include "platform/win_sound.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"
#include "support/wave_file.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"
#include "world/scripts/tc_rev_list.h"

// Tiles 1 ground and 2 wall show frames 1 and 2; the creatures show tile 3
// (frame 3). The party's tile is 2.
class RuntimeEditTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 8;

  void SetUp() override {
    testsupport::ResetEngineGlobals();
    gDebugOn = 0;
    win::WaveOutForceSdl(false);
    win::WaveOutSetHeadlessDevices(4);
    dir.Write("TILESET.dat",
              "QUORVELDAN1987 DATA V1\nFS: 1 8 8 4 8\nF: 1 4\nEND\nTS: 1 16 1\n"
              "T: 1 1 ; UNBLOCKED LAND 0\nT: 2 2 ; BLOCKED BLOCKED 0\nT: 3 3 ; UNBLOCKED LAND 0\n");
    for (int id = 1; id <= 4; ++id) WriteImage(std::to_string(id) + ".til", id, kSide, kSide);
    WriteImage("other.til", 9, kSide, kSide);
    WriteImage("small.til", 9, 4, 4);
    dir.Write("objdefs.dat",
              "QUORVELDAN1987 DATA V1\n"
              "CLIST: 4\nC: 1 \"Rat\" 3 1 LAND HOSTILE 4 10 1 1 3 0 5 0\n"
              "C: 2 \"Bat\" 3 1 LAND HOSTILE 6 10 1 1 3 0 5 0\nEND\n"
              "NLIST: 3\nN: 1 \"Tom\" MERCHANT 4 \"Hi\"\nEND\n"
              "LLIST: 1\nL: 1 \"Door\" 3 NORMAL NORMAL 0\nEND\n"
              "VLIST: 1\nV: 1 \"Raft\" 3 1 WATER 1.0 0\nEND\n"
              "ILIST: 1\nI: 1 \"Gold\" 3 CURRENCY 10m\nEND\n");
    dir.Write("1.wav", testsupport::Wav(100));
    dir.Write("2.wav", testsupport::Wav(100));
    dir.Write("SSET.dat", "SS: 8\nS: 1\nALIAS: 2 1\n");
    dir.Write("VFSET.dat",
              "QUORVELDAN1987 DATA V1\nFS: 8\nF: 1 4\nCOLOR 10 20 30\nBOX 0 0 9 9\n"
              "F: 2 2\nIMAGE 1.til\n");
    dir.Write("VTSET.dat",
              "QUORVELDAN1987 DATA V1\nTS: 8\nT: 1 1 1 UNBLOCKED LAND 1 \"Floor\"\nP: 0 1\n"
              "T: 2 1 1 BLOCKED BLOCKED 2 \"Wall\"\nP: 0 2\n");
    Grid(1);
    Grid(2);
    MapData(1, "CLIST: 4\nC: 1 1 2 2\nC: 2 2 4 3 ; 0 1\nEND\n");
    MapData(2, "");

    CTileSet* t = nullptr;
    CBArraySet* f = nullptr;
    ASSERT_EQ(LoadCreateTSFSByDataID(&t, &f, 1, nullptr), 1);
    tiles.reset(t);
    frames.reset(f);
    display = std::make_unique<CMDisplay>();
    ASSERT_EQ(display->Init(0, 0, 5, 5, 1), 1);
    ASSERT_EQ(display->SetTileFrameSets(tiles.get(), frames.get()), 1);
    ASSERT_EQ(LoadCreateVFVTSets(&vTiles, &vFrames, 1), 1);
    fp = std::make_unique<CMVDisplay>();
    ASSERT_EQ(fp->SetVSets(vTiles, vFrames), 1);
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    ASSERT_EQ(game->AttachFPDisplay(fp.get()), 1);
    ASSERT_NE(game->SoundSet, nullptr);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    game->PartyTile = 2;
    ClearPrintedLines();
  }
  void TearDown() override {
    game.reset();  // plays back what is left, with the sets still there
    fp.reset();
    FreeVFrameSet(vFrames);
    FreeVTileSet(vTiles);
    gDebugOn = 0;
  }

  // Frame `id`'s picture: pixel (x, y) of the image has red 40 x id, green
  // 16 x x and blue 16 x y (or of size w x h for the misfits).
  static uint32_t Pattern(int id, int x, int y) {
    return static_cast<uint32_t>(16 * y) | (static_cast<uint32_t>(16 * x) << 8) |
           (static_cast<uint32_t>((40 * id) & 0xFF) << 16);
  }
  void WriteImage(const std::string& name, int id, int w, int h) const {
    CBArray picture;
    ASSERT_EQ(picture.Init(w, h, 4), 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t v = Pattern(id, x, y);
        uint8_t p[4];
        PackRGB(p, static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
        picture.SetPixel(p, x, y);
      }
    ASSERT_EQ(picture.Save(("DATA1\\" + name).c_str()), 1);
  }
  void Grid(uint16_t map) const {
    CBArray grid;
    ASSERT_EQ(grid.Init(8, 6, 2), 1);
    const uint8_t cell[2] = {1, 0};
    grid.FillPattern(cell, 2);
    ASSERT_EQ(grid.Save(("DATA1\\" + std::to_string(map) + ".map").c_str()), 1);
  }
  void MapData(uint16_t map, const std::string& text) const {
    dir.Write("map" + std::to_string(map) + ".dat", "QUORVELDAN1987 DATA V1\n" + text);
  }

  // A frame's pixels as 0xRRGGBB values, row by row (empty when absent).
  std::vector<uint32_t> FramePixels(uint16_t id) const {
    const uint8_t* data = frames->GetByID(id);
    std::vector<uint32_t> out;
    if (!data) return out;
    for (int i = 0; i < kSide * kSide; ++i)
      out.push_back(static_cast<uint32_t>(data[4 * i]) | (static_cast<uint32_t>(data[4 * i + 1]) << 8) |
                    (static_cast<uint32_t>(data[4 * i + 2]) << 16));
    return out;
  }
  static std::vector<uint32_t> PatternOf(int id) {
    std::vector<uint32_t> out;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) out.push_back(Pattern(id, x, y));
    return out;
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int x, int row) { return pixels[row * kSide + x]; }

  // Runs script 1 of the lines: RunScriptByID's result, without the
  // runner's redraws.
  int Run(const std::vector<std::string>& lines) {
    std::string text = "SCRIPT: " + std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    dir.Write("script1.dat", text + "END\n");
    game->ScriptRedraw = 0;
    return game->RunScriptByID(1, 0);
  }
  // Runs one command line; what it printed is kept in `printed`.
  int Line(const std::string& command) {
    ClearPrintedLines();
    const int ran = Run({"10 " + command});
    printed = PrintedLines();
    if (!printed.empty() && printed.back().empty()) printed.pop_back();
    ClearPrintedLines();
    return ran;
  }
  // The lines of a failing command: its own, the line error, the runner's.
  static std::vector<std::string> Failed(const std::string& line) {
    return {line, "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"};
  }
  int Entries() const { return game->TCRevList ? game->TCRevList->GetCount() : 0; }
  const TCRevEntry* Entry(int n) const {
    int seen = 0;
    for (int32_t i = 0; game->TCRevList && i < game->TCRevList->GetSize(); ++i) {
      auto* e = static_cast<TCRevEntry*>(game->TCRevList->GetList()[i]);
      if (e && seen++ == n) return e;
    }
    return nullptr;
  }
  int Revert() {
    ClearPrintedLines();
    return game->CGProcessTCRevList();
  }
  CGCreature* Creature(int id) const {
    if (!game->CreatureList || id > game->CreatureList->GetSize()) return nullptr;
    return static_cast<CGCreature*>(game->CreatureList->GetList()[id - 1]);
  }
  CGCreatureDef* CDef(int id) const {
    return id <= game->CreatureDefs->GetSize() ? static_cast<CGCreatureDef*>(game->CreatureDefs->GetList()[id - 1])
                                               : nullptr;
  }
  CGNPCDef* NDef(int id) const {
    return id <= game->NPCDefs->GetSize() ? static_cast<CGNPCDef*>(game->NPCDefs->GetList()[id - 1]) : nullptr;
  }
  // The creature entries on a cell of the quality map.
  int CreatureEntries(int x, int y, uint16_t id) const {
    int n = 0;
    for (uint16_t index = game->QMap->GetTopIndex(x, y); index != 0;) {
      QMapEntry* e = game->QMap->GetEntry(index, 0, 0);
      if (!e) break;
      if (e->Kind == kQMCreature && e->ID == id) ++n;
      index = e->Next;
    }
    return n;
  }

  testsupport::ScenarioDir dir;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CMDisplay> display;
  CVPIList* vTiles = nullptr;
  CVPIList* vFrames = nullptr;
  std::unique_ptr<CMVDisplay> fp;
  CGameUIControl control;
  std::unique_ptr<CGame> game;
  std::vector<std::string> printed;
};
