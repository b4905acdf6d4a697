// CreateFrame, CreateTile, EditFrame, DeleteFrame and DeleteTile on the
// overhead sets, and the reverse list's undoing of the creations.
#include <functional>

#include "world/runtime_edit_fixture.h"

namespace {

using PixelRows = std::vector<uint32_t>;

// Drives the frame and tile commands one script line at a time through Line and compares the
// resulting pixels with PatternOf, the known picture of a numbered frame. Creations leave records
// in game->TCRevList, which the tests read with Entries and Entry and play back with Revert. Edits
// and deletions are made on the live sets. Script coordinates count y from the bottom row, while
// the expected pixels are stored from the top, so y 0 is row 7 of the 8 by 8 frames.
class FrameCommands : public RuntimeEditTest {
 protected:
  // One ID can stand in several slots at once, and a lookup by ID yields a single frame, so
  // duplicates have to be counted over the slots. Empty slots are passed over whatever ID is left
  // in them.
  int SlotsWithID(uint16_t id) const {
    int n = 0;
    for (int i = 0; i < frames->size; ++i)
      if (frames->items[i] && frames->ids[i] == id) ++n;
    return n;
  }
};

TEST_F(FrameCommands, CreateFrameAddsOrReplacesAndTheRevertUndoesIt) {
  struct Case {
    const char* line;
    uint16_t id;
    PixelRows made;
    uint8_t revType;     // 0: nothing recorded
    PixelRows reverted;  // empty: the frame is gone
  };
  // The revert at the end of each round restores the set for the next row. The -NOREV row leaves
  // frame 3 changed for good, so it has to stay last. When both -LOAD and -COPY are given, the
  // copied picture is the one that remains.
  const Case cases[] = {
      {"CreateFrame 20", 20, PixelRows(64, 0), kTCRemove, {}},
      {"CreateFrame 3 -COPY PC -REPLACE", 3, PatternOf(2), kTCPutBack, PatternOf(3)},
      {"CreateFrame 20 -LOAD other.til", 20, PatternOf(9), kTCRemove, {}},
      {"CreateFrame 20 -LOAD other.til -COPY 1", 20, PatternOf(1), kTCRemove, {}},
      {"CreateFrame 3 -COPY 1 -REPLACE -NOREV", 3, PatternOf(1), 0, PatternOf(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.line), 1) << c.line;
    EXPECT_EQ(FramePixels(c.id), c.made) << c.line;
    // A hard stop, because Entry(0) below needs a record to look at.
    ASSERT_EQ(Entries(), c.revType ? 1 : 0) << c.line;
    if (c.revType) {
      EXPECT_EQ(Entry(0)->Kind, kTCFrame);
      EXPECT_EQ(Entry(0)->ObjectID, c.id);
      EXPECT_EQ(Entry(0)->RevType, c.revType);
    }
    // Playing back succeeds with nothing recorded too, as in the -NOREV row, and leaves the frames
    // as they are.
    EXPECT_EQ(Revert(), 1) << c.line;
    EXPECT_EQ(FramePixels(c.id), c.reverted) << c.line;
    EXPECT_EQ(game->TCRevList, nullptr);
  }
}

TEST_F(FrameCommands, CreateFrameFailuresAddNothing) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Option words are matched with their case, so "-copy" is unknown. A loaded picture must have
  // the set's dimensions and depth, 8 8 4, and -REPLACE needs a frame that is already there.
  const Case cases[] = {
      {"CreateFrame", "SCRIPT ERROR (CreateFrame): Argument underrun"},
      {"CreateFrame 20 -COPY", "SCRIPT ERROR (CreateFrame -COPY): Argument underrun"},
      {"CreateFrame 20 -LOAD", "SCRIPT ERROR (CreateFrame -LOAD): Argument underrun"},
      {"CreateFrame 20 -copy 1", "SCRIPT ERROR (CreateFrame): Invalid option: -copy"},
      {"CreateFrame 20 -COPY 9", "SCRIPT ERROR (CreateFrame): Could not get copy frame 9"},
      {"CreateFrame 20 -LOAD small.til", "SCRIPT ERROR (CreateFrame): Load dims 4 4 4 do not match 8 8 4"},
      {"CreateFrame 20 -LOAD missing.til", "SCRIPT ERROR (CreateFrame): Could not load missing.til"},
      // A name that leaves the data's root is refused as a missing file is.
      {"CreateFrame 20 -LOAD /etc/passwd", "SCRIPT ERROR (CreateFrame): Could not load /etc/passwd"},
      {"CreateFrame 30 -REPLACE -NOREV", "SCRIPT ERROR (CreateFrame): Could not find replace frame 30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_EQ(printed, Failed(c.error)) << c.line;
    // Frame 20 is absent at the start, so a frame half made before the failure would show up here,
    // and a record left for it on the next line.
    EXPECT_TRUE(FramePixels(20).empty()) << c.line;
    EXPECT_EQ(Entries(), 0) << c.line;
  }
}

TEST_F(FrameCommands, ARevertRemovesOnlyWhatItsCommandAdded) {
  // A second frame 1 beside the first: the revert takes the new one away.
  ASSERT_EQ(Line("CreateFrame 1 -COPY 2"), 1);
  // Without -REPLACE an ID in use is no error: the new frame gets a slot of its own beside the old
  // one.
  EXPECT_EQ(SlotsWithID(1), 2);
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(SlotsWithID(1), 1);
  // The pixels tell which of the two went. Removing by ID alone could have taken the original and
  // left the copy of frame 2.
  EXPECT_EQ(FramePixels(1), PatternOf(1));

  // Created twice under one ID, created then replaced, replaced twice: all
  // back to the state before the first change.
  ASSERT_EQ(Run({"10 CreateFrame 20", "20 CreateFrame 20 -COPY 1", "30 CreateFrame 20 -COPY 2 -REPLACE",
                 "40 CreateFrame 3 -COPY 1 -REPLACE", "50 CreateFrame 3 -COPY 2 -REPLACE"}),
            1);
  EXPECT_EQ(FramePixels(3), PatternOf(2));
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(SlotsWithID(20), 0);
  // Records must be undone from the newest back. Frame 3 went from its own picture to pattern 1
  // and then to pattern 2; undone in the order of recording, pattern 1 would be put back last and
  // stay.
  EXPECT_EQ(FramePixels(3), PatternOf(3));
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(FrameCommands, EditFramePaintsExactPixels) {
  const PixelRows p1 = PatternOf(1), p2 = PatternOf(2);
  // The frame with a block of frame 2's image rows and columns copied in.
  auto block = [&](int x0, int row0, int sx0, int srow0) {
    // Target and source are given as column and top row of a 2 by 2 block, rows counted from the
    // top. A script block at y 2 covers y 2 and 3, which are rows 5 and 4, so its top row is 4.
    PixelRows out = p1;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) out[(row0 + r) * kSide + x0 + c] = At(p2, sx0 + c, srow0 + r);
    return out;
  };
  auto mapped = [&](const std::function<int(int, int)>& source) {
    // The function gives, for a target pixel, the index in frame 1 that its colour comes from.
    PixelRows out(64, 0);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) out[y * kSide + x] = p1[source(x, y)];
    return out;
  };
  PixelRows painted = p1;
  // Script points (0, 0) and (1, 1) are column 0 of row 7 and column 1 of row 6.
  painted[7 * kSide + 0] = painted[6 * kSide + 1] = 0xFF0000;
  PixelRows transparent = p2;
  transparent[0] = p1[0];  // frame 2's pixel of colour (80, 0, 0) lets frame 1 show
  PixelRows recoloured = p1;
  // In frame 1 the colour 40 16 16 belongs to the pixel at column 1, row 1, so replacing it
  // changes that single pixel.
  recoloured[1 * kSide + 1] = 0x010203;
  PixelRows picked = p1;
  // -COPYCOLOR reads frame 2 at x 3, y 4, which is row 7 - 4 = 3, and makes that the colour for
  // the -PIXELS that follows.
  picked[7 * kSide] = Pattern(2, 3, 3);
  struct Case {
    const char* line;
    PixelRows expected;
  };
  // The -COPYSEC rows take the four corners plus one block whose target differs from its source,
  // so a y turned round on one side alone would show. -MIRROR V swaps left and right, H swaps top
  // and bottom, and 7 reflects across the diagonal from top right to bottom left: the top left
  // pixel comes from the bottom right, while the top right one stays.
  const Case cases[] = {
      {"EditFrame 1 -COLOR 255 0 0 -PIXELS 0 0 1 1", painted},  // counted from the bottom row
      {"EditFrame 1 -COPYSEC 2 0 0 0 0 1 1", block(0, 6, 0, 6)},
      {"EditFrame 1 -COPYSEC 2 6 6 6 6 7 7", block(6, 0, 6, 0)},
      {"EditFrame 1 -COPYSEC 2 0 6 0 6 1 7", block(0, 0, 0, 0)},
      {"EditFrame 1 -COPYSEC 2 6 0 6 0 7 1", block(6, 6, 6, 6)},
      {"EditFrame 1 -COPYSEC 2 4 2 0 0 1 1", block(4, 4, 0, 6)},
      {"EditFrame 1 -TCOLOR 80 0 0 -TCOPY 2", transparent},
      {"EditFrame 1 -COLOR 1 2 3 -REPCOLOR 40 16 16", recoloured},
      {"EditFrame 1 -MIRROR V", mapped([](int x, int y) { return y * kSide + 7 - x; })},
      {"EditFrame 1 -MIRROR H", mapped([](int x, int y) { return (7 - y) * kSide + x; })},
      {"EditFrame 1 -MIRROR 7", mapped([](int x, int y) { return (7 - x) * kSide + 7 - y; })},
      {"EditFrame 1 -COPY 2", p2},
      {"EditFrame 1 -LOAD other.til", PatternOf(9)},
      {"EditFrame 1 -COPYCOLOR 2 3 4 -PIXELS 0 0", picked},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Line("EditFrame 1 -LOAD 1.til"), 1);  // a fresh start for each case
    // Makes sure the reload really undid the previous row; without it an edit could be judged on a
    // frame already changed.
    ASSERT_EQ(FramePixels(1), p1);
    EXPECT_EQ(Line(c.line), 1) << c.line;
    EXPECT_TRUE(printed.empty()) << c.line;
    EXPECT_EQ(FramePixels(1), c.expected) << c.line;
    // Frame 2 is the source of many of these edits and must come through them unchanged.
    EXPECT_EQ(FramePixels(2), p2) << c.line;
  }
  EXPECT_EQ(Entries(), 0);  // edits are for good
}

TEST_F(FrameCommands, EditFrameFailuresKeepWhatWasDoneBefore) {
  PixelRows painted = PatternOf(1);
  // Point (0, 0) is the first pixel of row 7.
  painted[7 * kSide] = 0xFF0000;
  struct Case {
    const char* line;
    const char* error;
    PixelRows after;
  };
  const PixelRows p1 = PatternOf(1);
  // Options take effect as they are read, so in the row with two -PIXELS the first dot stays and
  // the -COLOR after the failure is not reached. A single coordinate followed by another option is
  // an uneven count, one at the end of the line an underrun. A 2 wide block at column 7 would end
  // at column 8 and is refused whole. Messages give y as an image row, so "8 0" is reported as 8
  // 7.
  const Case cases[] = {
      {"EditFrame 1 -COPYSEC 2 7 0 0 0 1 1", "SCRIPT ERROR (EditFrame -COPYSEC): Could not copy into frame 1", p1},
      {"EditFrame 1 -COPYSEC 2 0 7 0 0 1 1", "SCRIPT ERROR (EditFrame -COPYSEC): Could not copy into frame 1", p1},
      {"EditFrame 1 -COPYSEC 2 0 0 0 0 1", "SCRIPT ERROR (EditFrame -COPYSEC): Argument underrun", p1},
      {"EditFrame 1 -COPYSEC 9 0 0 0 0 1 1", "SCRIPT ERROR (EditFrame -COPYSEC): Could not find frame 9", p1},
      {"EditFrame 1 -COLOR 255 0 0 -PIXELS 0 0 -PIXELS 3 -COLOR 1 1 1",
       "SCRIPT ERROR (EditFrame -PIXELS): Uneven number of args", painted},
      {"EditFrame 1 -PIXELS 3", "SCRIPT ERROR (EditFrame -PIXELS): Argument underrun", p1},
      {"EditFrame 1 -PIXELS 8 0", "SCRIPT ERROR (EditFrame -PIXELS): Could not set pixel for frame 1 at 8 7", p1},
      {"EditFrame 1 -MIRROR", "SCRIPT ERROR (EditFrame -MIRROR): Argument underrun", p1},
      {"EditFrame 1 -LOAD small.til", "SCRIPT ERROR (EditFrame -LOAD): Dims 4 4 4 do not match 8 8 4", p1},
      {"EditFrame 1 -LOAD missing.til", "SCRIPT ERROR (EditFrame -LOAD): Could not load missing.til", p1},
      {"EditFrame 1 -COPYCOLOR 2 8 0", "SCRIPT ERROR (EditFrame -COPYCOLOR): Could not get pixel 8 7 from frame 2", p1},
      {"EditFrame 1 -TCOPY 9", "SCRIPT ERROR (EditFrame -TCOPY): Could not find frame 9", p1},
      {"EditFrame 1 -Color 1 1 1", "SCRIPT ERROR (EditFrame): Invalid option: -Color", p1},
      {"EditFrame 30 -COLOR 1 1 1", "SCRIPT ERROR (EditFrame): Could not find frame 30", p1},
      {"EditFrame", "SCRIPT ERROR (EditFrame): Argument underrun", p1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_EQ(printed, Failed(c.error)) << c.line;
    EXPECT_EQ(FramePixels(1), c.after) << c.line;
    // Restores frame 1 for the next row, since a failing line may already have painted on it.
    ASSERT_EQ(Line("EditFrame 1 -LOAD 1.til"), 1);
  }
}

TEST_F(FrameCommands, CreateTileBuildsItsTileInTwoPasses) {
  // The first pass settles how the tile comes into being, with -FCOUNT, -COPY and -REPLACE; the
  // second fills in its fields. An option that needs the finished tile, such as -FRAME, therefore
  // finds its frame slots ready.
  ASSERT_EQ(Line("CreateTile 300 -FCOUNT 2 -FRAME 0 3 -FRAME 1 4 -NAME Sign -VIEW BLOCKED -TERRAIN WATER -GID 77"), 1);
  CTile* sign = tiles->GetExact(300);
  ASSERT_NE(sign, nullptr);
  // Two frames must really be there before the next lines index them.
  ASSERT_EQ(sign->GetFrameCount(), 2);
  EXPECT_EQ(sign->frames[0], 3);
  EXPECT_EQ(sign->frames[1], 4);
  EXPECT_STREQ(sign->name, "Sign");
  EXPECT_EQ(sign->blocking, kTileBlocked);
  EXPECT_EQ(sign->terrain, 6);
  EXPECT_EQ(sign->number, 77);
  ASSERT_EQ(Entries(), 1);
  EXPECT_EQ(Entry(0)->Kind, kTCTile);
  EXPECT_EQ(Entry(0)->RevType, kTCRemove);

  // Created, then replaced by a copy of the wall: the revert takes both back.
  ASSERT_EQ(Line("CreateTile 300 -COPY 2 -NAME Copy -REPLACE"), 1);
  EXPECT_EQ(tiles->GetExact(300)->frames[0], 2);
  EXPECT_EQ(tiles->GetExact(300)->blocking, kTileBlocked);
  EXPECT_STREQ(tiles->GetExact(300)->name, "Copy");
  // The pointer is kept so that the revert can be checked for bringing back the very same tile
  // object and not an equal one.
  CTile* ground = tiles->GetExact(1);
  ASSERT_EQ(Line("CreateTile 1 -REPLACE -FRAME 0 4"), 1);
  EXPECT_EQ(tiles->GetExact(1)->frames[0], 4);
  // Three records are played back: tile 300 created, tile 300 replaced, tile 1 replaced.
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(tiles->GetExact(300), nullptr);
  EXPECT_EQ(tiles->GetExact(1), ground);
  EXPECT_EQ(ground->frames[0], 1);
}

TEST_F(FrameCommands, CreateTileFailures) {
  struct Case {
    const char* line;
    const char* error;
    bool added;  // the tile and its record stay
  };
  // The last column shows in which pass a row fails. Errors of the first pass, unknown options
  // included, come before the tile is added; errors in -FRAME or -NAME come after, when tile and
  // record are already in place. With -FCOUNT 2 the frame indexes are 0 and 1, so index 2 is
  // refused.
  const Case cases[] = {
      {"CreateTile", "SCRIPT ERROR (CreateTile): Argument underrun", false},
      // The set's default tile 1 is no copy of a missing one.
      {"CreateTile 300 -COPY 9", "SCRIPT ERROR (CreateTile): Could not get copy tile 9", false},
      {"CreateTile 300 -FCOUNT 0", "SCRIPT ERROR (CreateTile): Could not init tile", false},
      {"CreateTile 300 -FCOUNT", "SCRIPT ERROR (CreateTile -FCOUNT): Argument underrun", false},
      {"CreateTile 300 -COPY", "SCRIPT ERROR (CreateTile -COPY): Argument underrun", false},
      {"CreateTile 300 -BOGUS", "SCRIPT ERROR (CreateTile): Invalid option: -BOGUS", false},
      {"CreateTile 30 -REPLACE", "SCRIPT ERROR (CreateTile): Could not find replace tile 30", false},
      {"CreateTile 300 -FCOUNT 2 -FRAME 0 3 -FRAME 2 5",
       "SCRIPT ERROR (CreateTile -FRAME): Could not add frame 5 to tile 300", true},
      {"CreateTile 300 -FRAME 0", "SCRIPT ERROR (CreateTile -FRAME): Argument underrun", true},
      {"CreateTile 300 -NAME", "SCRIPT ERROR (CreateTile -NAME): Argument underrun", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_EQ(printed, Failed(c.error)) << c.line;
    EXPECT_EQ(tiles->GetExact(300) != nullptr, c.added) << c.line;
    EXPECT_EQ(Entries(), c.added ? 1 : 0) << c.line;
    // Takes away the tile and record of a late failure, so the next row counts its records from
    // none.
    Revert();
  }
  ASSERT_EQ(Line("CreateTile 300 -FCOUNT 2 -FRAME 0 3 -FRAME 2 5"), 0);
  EXPECT_EQ(tiles->GetExact(300)->frames[0], 3);  // set before the failing option
}

TEST_F(FrameCommands, NothingIsDrawnThroughARemovedFrameOrTile) {
  ASSERT_EQ(display->SetViewPos(2, 2), 1);
  ASSERT_EQ(display->CreateSTMap(), 1);
  ASSERT_EQ(display->CreateSFMap(), 1);
  // A cell showing the ground's frame 1.
  int cx = 0, cy = -1;
  // Walks the 5 by 5 view for the first cell that points at frame 1's pixels. The row starts at -1
  // and stays there when no cell is found, which the assertion after the loop catches.
  for (int i = 0; i < 25 && cy < 0; ++i)
    if (display->GetCellFrame(i % 5, i / 5) == frames->GetByID(1)) cx = i % 5, cy = i / 5;
  ASSERT_GE(cy, 0);
  // Cleared so that the 1 read after the deletion can come from nowhere but the command.
  game->RedrawPending = 0;
  ASSERT_EQ(Line("DeleteFrame 1"), 1);
  EXPECT_EQ(frames->GetByID(1), nullptr);
  EXPECT_EQ(game->RedrawPending, 1);
  ASSERT_NE(display->GetCellFrame(cx, cy), nullptr);
  // A paint and a tick before the redraw show blank cells.
  EXPECT_EQ(display->GetCellFrame(cx, cy), display->GetBlankFrame()->data);
  EXPECT_EQ(display->GetCellTile(cx, cy), nullptr);
  // The cells hold pointers into the frame set. Had one kept pointing at the deleted frame, the
  // tick and the paint would read freed memory here.
  display->AnimationTick(1);
  display->DisplayCells();

  ASSERT_EQ(Line("CreateFrame 1 -COPY 3"), 1);
  // The cells were blanked by the deletion, so the frame map is built again to make them point at
  // the new frame 1.
  ASSERT_EQ(display->CreateSFMap(), 1);
  ASSERT_EQ(display->GetCellFrame(cx, cy), frames->GetByID(1));
  // Removal through the revert list has to clear the cells just as the command does.
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(display->GetCellFrame(cx, cy), display->GetBlankFrame()->data);

  // The tile is still there although its frame is gone; the map is rebuilt first, so the cell has
  // a tile to lose when tile 1 is deleted.
  ASSERT_EQ(display->CreateSFMap(), 1);
  ASSERT_EQ(Line("DeleteTile 1"), 1);
  EXPECT_EQ(tiles->GetExact(1), nullptr);
  EXPECT_EQ(display->GetCellTile(cx, cy), nullptr);
  display->AnimationTick(1);
  // Absent IDs are no failure.
  EXPECT_EQ(Line("DeleteFrame 30"), 1);
  EXPECT_EQ(Line("DeleteTile 30"), 1);
  EXPECT_EQ(Line("DeleteFrame"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (DeleteFrame): Argument underrun"));
}

}  // namespace
