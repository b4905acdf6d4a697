// AlterTiles, CAlterTiles, ReplaceTile and AlterPCTile on the map's cells,
// the overlay layers and the party's tile.
#include <set>
#include <utility>

#include "display/mv_display.h"
#include "world/script_cell_fixture.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// Runs tile-changing script commands on an 8 by 6 map and compares the complete set of cells
// holding a marker tile with the expected set, so a stray write fails a case as surely as a
// missing one. The map outlives a table row, which is why the loops call Reset before running the
// next line. Success tables also check the redraw request, and failure tables check the exact
// message and that no cell took the marker. The overlay tests read the layer beside the map, as
// -OL writes both.
class TileCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    Enter();
  }
  // The cells showing the tile.
  Cells With(uint16_t tile) const {
    // A std::set sorts its pairs, so two results compare equal whatever order the cells were found
    // in.
    Cells cells;
    for (int y = 0; y < game->MapHeight; ++y)
      for (int x = 0; x < game->MapWidth; ++x)
        if (Cell(x, y) == tile) cells.insert({x, y});
    return cells;
  }
  // Both corners are inclusive: Rect(6, 0, 7, 1) gives four cells. With x2 below x1, or y2 below
  // y1, the loops add nothing and the set is empty.
  static Cells Rect(int x1, int y1, int x2, int y2) {
    Cells cells;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) cells.insert({x, y});
    return cells;
  }
  // Clearing RedrawPending here means that a 1 seen after Run was set by the command itself. The
  // overlay and the party's position are left alone, so tests that depend on them set them per
  // case.
  void Reset() const {
    std::fill_n(game->MapCells, game->MapWidth * game->MapHeight, kLand);
    game->RedrawPending = 0;
  }
  // The layer's bytes are read as 16-bit tiles in row order, using the layer's own width. A
  // missing layer reads as 0, so a test that needs one has to assert that it exists.
  uint16_t Overlay(int x, int y) const {
    CBArray* o = display->GetOverlay();
    return o ? reinterpret_cast<const uint16_t*>(o->data)[y * o->width + x] : 0;
  }
};

TEST_F(TileCommands, AlterTilesFillsItsRectangle) {
  struct Case {
    const char* line;
    Cells cells;
  };
  const Case cases[] = {
      {"10 AlterTiles 7 2 3", {{2, 3}}},
      {"10 AlterTiles 7 2 3 4 5", Rect(2, 3, 4, 5)},  // nine cells: columns 2-4, rows 3-5
      {"10 AlterTiles 7 0 0 7 0", Rect(0, 0, 7, 0)},
      {"10 AlterTiles 7 4 3 2 5", {}},  // nothing, but a redraw all the same
      {"10 AlterTiles 7 7 5 7", {{7, 5}}},
  };
  for (const Case& c : cases) {
    Reset();
    EXPECT_EQ(Run({c.line}), 1) << c.line;
    EXPECT_EQ(With(7), c.cells) << c.line;
    EXPECT_EQ(game->RedrawPending, 1) << c.line;
  }
  struct Fail {
    const char* line;
    std::string error;
  };
  // The values are tested x1, y1, x2, y2; nothing changes on a failure.
  const Fail fails[] = {
      {"10 AlterTiles 7 2", "SCRIPT ERROR (AlterTiles): Argument underrun"},
      {"10 AlterTiles 7 8 6 9 9", "SCRIPT ERROR (AlterTiles): Width out of range (8, width 8)"},
      {"10 AlterTiles 7 -1 6 9 9", "SCRIPT ERROR (AlterTiles): Width out of range (-1, width 8)"},
      {"10 AlterTiles 7 0 6 9 9", "SCRIPT ERROR (AlterTiles): Height out of range (6, height 6)"},
      {"10 AlterTiles 7 0 0 9 9", "SCRIPT ERROR (AlterTiles): Width out of range (9, width 8)"},
      {"10 AlterTiles 7 0 0 7 9", "SCRIPT ERROR (AlterTiles): Height out of range (9, height 6)"},
  };
  // The rows show the order of the tests by mending one value at a time. With 8 6 9 9 all four are
  // out of range and x1 is reported; with 0 6 9 9 it is y1, then x2 for 0 0 9 9, and y2 for 0 0 7
  // 9.
  for (const Fail& f : fails) {
    Reset();
    EXPECT_EQ(Run({f.line}), 0) << f.line;
    EXPECT_EQ(Printed(), Failed(f.error, 0)) << f.line;
    EXPECT_TRUE(With(7).empty()) << f.line;
  }
}

TEST_F(TileCommands, CAlterTilesByPositionWordsOffsetsAndOverlay) {
  // The layer has to exist before the table runs, because the loop writes straight into its data.
  ASSERT_EQ(game->CreateDisplayOverlay(), 1);
  ASSERT_NE(display->GetOverlay(), nullptr);
  game->ScriptObjectX = 5;
  game->ScriptObjectY = 1;
  struct Case {
    const char* line;
    int32_t px, py;  // the party
    Cells cells;
    bool overlay;
  };
  // Two offset numbers move both corners, four move them separately, and the result is clamped to
  // the map. With the party at (0, 5), -1 -1 1 1 gives (-1, 4) to (1, 6), which becomes (0, 4) to
  // (1, 5). For 2 3 4 5 moved by 1 1, the end (5, 6) becomes (5, 5). TARGET at x 5 moved by 9
  // gives 14 and stops at 7.
  const Case cases[] = {
      {"10 CAlterTiles 7 PC", 2, 2, {{2, 2}}, false},
      {"10 CAlterTiles 7 TARGET", 2, 2, {{5, 1}}, false},
      {"10 CAlterTiles 7 PC -OFFSET -1 -1 1 1", 2, 2, Rect(1, 1, 3, 3), false},
      {"10 CAlterTiles 7 PC -OFFSET -1 -1 1 1", 0, 5, Rect(0, 4, 1, 5), false},  // clamped at the corner
      {"10 CAlterTiles 7 PC -OFFSET -1 -1 1 1", 7, 0, Rect(6, 0, 7, 1), false},
      {"10 CAlterTiles 7 2 3 -OL", 0, 0, {{2, 3}}, true},
      {"10 CAlterTiles 7 2 3 4 5 -OFFSET 1 1 -OL", 0, 0, Rect(3, 4, 5, 5), true},  // the second corner clamped
      {"10 CAlterTiles 7 2 3 -OFFSET 1 1 -OFFSET 0 -1", 0, 0, {{3, 3}}, false},    // offsets add up
      {"10 CAlterTiles 7 TARGET -OFFSET 9 0", 0, 0, {{7, 1}}, false},
      {"10 CAlterTiles 7 4 3 2 5", 0, 0, {}, false},
  };
  for (const Case& c : cases) {
    Reset();
    // Reset clears the map but not the layer, so tiles left by an earlier -OL row would be counted
    // again without this. The 48 entries are the 8 by 6 cells.
    std::fill_n(reinterpret_cast<uint16_t*>(display->GetOverlay()->data), 48, uint16_t{0});
    game->PartyX = c.px;
    game->PartyY = c.py;
    EXPECT_EQ(Run({c.line}), 1) << c.line;
    EXPECT_EQ(With(7), c.cells) << c.line;
    EXPECT_EQ(game->RedrawPending, 1) << c.line;
    Cells overlay;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        if (Overlay(x, y) == 7) overlay.insert({x, y});
    // A row without -OL must leave the layer free of the marker, hence the empty set.
    EXPECT_EQ(overlay, c.overlay ? c.cells : Cells{}) << c.line;
  }
  struct Fail {
    const char* line;
    std::string error;
  };
  const Fail fails[] = {
      {"10 CAlterTiles 7", "SCRIPT ERROR (CAlterTiles): Argument underrun"},
      {"10 CAlterTiles 7 2", "SCRIPT ERROR (CAlterTiles): Argument underrun"},
      {"10 CAlterTiles 7 2 3 4", "SCRIPT ERROR (CAlterTiles): Argument underrun"},
      {"10 CAlterTiles 7 -1 3", "SCRIPT ERROR (CAlterTiles): Width out of range (-1, width 8)"},
      {"10 CAlterTiles 7 2 6", "SCRIPT ERROR (CAlterTiles): Height out of range (6, height 6)"},
      {"10 CAlterTiles 7 2 3 8 3", "SCRIPT ERROR (CAlterTiles): Width out of range (8, width 8)"},
      {"10 CAlterTiles 7 -OL 3", "SCRIPT ERROR (CAlterTiles): Arg must be X coordinate, invalid: -OL"},
      {"10 CAlterTiles 7 2 -OL", "SCRIPT ERROR (CAlterTiles): Arg must be Y coordinate, invalid: -OL"},
      {"10 CAlterTiles 7 PC -OFFSET 1", "SCRIPT ERROR (CAlterTiles -OFFSET): Argument underrun"},
      {"10 CAlterTiles 7 PC -OFFSET 1 1 2", "SCRIPT ERROR (CAlterTiles -OFFSET): Argument underrun"},
      {"10 CAlterTiles 7 PC -ol", "SCRIPT ERROR (CAlterTiles): Invalid option: -ol"},
      // A target off the map is written nowhere.
      {"10 CAlterTiles 7 TARGET", "SCRIPT ERROR (CAlterTiles): Width out of range (-3, width 8)"},
  };
  // The rows share this target, but the last one alone names TARGET. Coordinates given without an
  // offset are refused when off the map, not clamped as an offset result is.
  game->ScriptObjectX = -3;
  for (const Fail& f : fails) {
    Reset();
    game->PartyX = game->PartyY = 2;
    EXPECT_EQ(Run({f.line}), 0) << f.line;
    EXPECT_EQ(Printed(), Failed(f.error, 0)) << f.line;
    EXPECT_TRUE(With(7).empty()) << f.line;
  }
}

TEST_F(TileCommands, CAlterTilesSetsTheFirstPersonOverlayInThatView) {
  CMVDisplay fp;
  ASSERT_EQ(game->AttachFPDisplay(&fp), 1);
  // Created after the first-person display is attached, and its layer is fetched after that. The
  // layer may still be null, in which case its cell is not checked.
  ASSERT_EQ(game->CreateDisplayOverlay(), 1);
  CBArray* layer = fp.GetOverlay();
  // The mode is switched for this one run and put back at once, so the checks below run in the
  // normal mode.
  game->DisplayMode = 2;
  EXPECT_EQ(Run({"10 CAlterTiles 7 2 3 -OL"}), 1);
  game->DisplayMode = 0;
  EXPECT_EQ(Cell(2, 3), 7);
  if (layer) {
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(layer->data)[3 * layer->width + 2], 7);
  }
  // In this view -OL goes to the first-person layer, so the main display's layer must not have
  // received the tile.
  EXPECT_NE(Overlay(2, 3), 7);
  // The display is a local of this test, so the game has to let go of it before it is destroyed at
  // the closing brace.
  game->AttachFPDisplay(nullptr);
}

TEST_F(TileCommands, ReplaceTileSwapsOneTileInItsRectangle) {
  struct Case {
    const char* line;
    Cells cells;
  };
  // Without coordinates the whole map is searched, and a start alone runs on to the far corner (7,
  // 5). The tile 65537 is 65536 + 1, so its low 16 bits are 1 and it matches the land.
  const Case cases[] = {
      {"10 ReplaceTile 1 7", Rect(0, 0, 7, 5)},
      {"10 ReplaceTile 1 7 3 2", Rect(3, 2, 7, 5)},
      {"10 ReplaceTile 1 7 3 2 4 3", Rect(3, 2, 4, 3)},
      {"10 ReplaceTile 65537 7 0 0 0 0", {{0, 0}}},  // 16-bit tiles
      {"10 ReplaceTile 2 7", {}},
  };
  for (const Case& c : cases) {
    Reset();
    // One cell that does not hold the searched tile. It lies inside the first rectangle, where it
    // must survive the replacement.
    SetCell(1, 1, kWall);
    EXPECT_EQ(Run({c.line}), 1) << c.line;
    Cells expected = c.cells;
    // Erasing a pair that is not in the set does nothing, so this also suits the rectangles that
    // miss (1, 1).
    expected.erase({1, 1});
    EXPECT_EQ(With(7), expected) << c.line;
    EXPECT_EQ(Cell(1, 1), kWall) << c.line;
    EXPECT_EQ(game->RedrawPending, 1) << c.line;
  }
  struct Fail {
    const char* line;
    std::string error;
  };
  const Fail fails[] = {
      {"10 ReplaceTile 1", "SCRIPT ERROR (ReplaceTile): Argument underrun"},
      {"10 ReplaceTile 1 7 8 9 -1 -1", "SCRIPT ERROR (ReplaceTile): Start X 8 out of range (width 8)"},
      {"10 ReplaceTile 1 7 0 6 -1 -1", "SCRIPT ERROR (ReplaceTile): Start Y 6 out of range (height 6)"},
      {"10 ReplaceTile 1 7 0 0 8 -1", "SCRIPT ERROR (ReplaceTile): End X 8 out of range (width 8)"},
      {"10 ReplaceTile 1 7 3 0 2 -1", "SCRIPT ERROR (ReplaceTile): End X 2 less than start X 3"},
      {"10 ReplaceTile 1 7 0 0 2 -1", "SCRIPT ERROR (ReplaceTile): End Y -1 out of range (height 6)"},
      {"10 ReplaceTile 1 7 0 3 2 2", "SCRIPT ERROR (ReplaceTile): End Y 2 less than start Y 3"},
  };
  // The end X is tested for range and then against the start before the end Y is looked at: 3 0 2
  // -1 reports the X. A reversed rectangle is an error here, while AlterTiles accepts one and
  // changes nothing.
  for (const Fail& f : fails) {
    Reset();
    EXPECT_EQ(Run({f.line}), 0) << f.line;
    EXPECT_EQ(Printed(), Failed(f.error, 0)) << f.line;
    EXPECT_TRUE(With(7).empty()) << f.line;
  }
}

TEST_F(TileCommands, AlterPCTileSetsThePartysTile) {
  auto* def = game->ActivePC->Creature->Def;
  // A value different from both the definition's 9 and the 40 set next, so the checks below can't
  // pass on a leftover tile.
  game->PartyTile = 3;
  EXPECT_EQ(Run({"10 AlterPCTile 40"}), 1);
  EXPECT_EQ(game->PartyTile, 40);
  // Without -SETDEF the definition keeps its tile, which is what lets BASE bring 9 back below.
  EXPECT_EQ(def->Tile, 9);
  EXPECT_EQ(game->RedrawPending, 1);
  EXPECT_EQ(Run({"10 AlterPCTile BASE"}), 1);
  EXPECT_EQ(game->PartyTile, 9);
  EXPECT_EQ(Run({"10 AlterPCTile 41 -SETDEF"}), 1);
  EXPECT_EQ(game->PartyTile, 41);
  EXPECT_EQ(def->Tile, 41);
  // The options are tested before the tile is set.
  EXPECT_EQ(Run({"10 AlterPCTile 40 -X"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (AlterPCTile): Invalid option: -X", 0));
  EXPECT_EQ(game->PartyTile, 41);
  EXPECT_EQ(Run({"10 AlterPCTile"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (AlterPCTile): Argument underrun", 0));
}

}  // namespace
