// CreateVFrame, EditVFrame, DeleteVFrame, CreateVTile and DeleteVTile on
// the first-person sets (frame 1 a colour and a box in four slots, frame 2
// an image of frame 1's picture; tiles 1 floor and 2 wall).
#include "display/v_frame_set_file.h"
#include "world/runtime_edit_fixture.h"

namespace {

using testsupport::Has;

// Runs single command lines that create, edit and delete vector frames and tiles, then looks at
// the resulting sets, the messages and the undo entries. Line returns 1 or 0 and leaves its
// messages in printed; Entries and Entry show what was recorded for undo, and Revert takes it
// back. All lines of a test work on the same two sets, so earlier lines shape later results. A
// frame or tile pointer can go stale after a replacement or revert and is looked up afresh by ID.
class VectorCommands : public RuntimeEditTest {
 protected:
  CVPTList* VFrame(uint16_t id) const { return static_cast<CVPTList*>(vFrames->GetByID(id)); }
  CVTile* VTile(uint16_t id) const { return static_cast<CVTile*>(vTiles->GetByID(id)); }
  // The kinds of a frame's filled slots, in order.
  static std::vector<uint16_t> Kinds(const CVPTList* frame) {
    std::vector<uint16_t> kinds;
    // Slots count from 1 and empty ones are skipped, so a frame of three slots with two elements
    // gives two kinds. A null frame gives an empty list.
    for (int32_t pos = 1; frame && pos <= frame->GetSize(); ++pos)
      if (frame->Get(pos)) kinds.push_back(frame->GetTag(pos));
    return kinds;
  }
  uint32_t ImagePixel(uint16_t frame, int x, int y) const {
    // Takes the frame's first image without a null check, so call this only for a frame that has
    // one.
    const CBArray* image = GetVFrameImage(VFrame(frame), 1);
    uint32_t v = 0;
    // Pixels take four bytes, but only three are copied, so the fourth never affects a comparison.
    // In an image 3 wide, pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. The result reads as
    // 0xRRGGBB.
    std::memcpy(&v, image->data + (static_cast<size_t>(y) * image->width + x) * 4, 3);
    return v;
  }
};

TEST_F(VectorCommands, CreateVFrameAndItsElements) {
  ASSERT_EQ(Line("CreateVFrame 20 -ECOUNT 4"), 1);
  ASSERT_NE(VFrame(20), nullptr);
  // The size is the number of slots, not of elements; nothing has been added yet.
  EXPECT_EQ(VFrame(20)->GetSize(), 4);
  // Each element option fills the next free slot, so the line lands in slot 2. The four slots are
  // then full, which is why the -EVFILL below is refused.
  ASSERT_EQ(Line("EditVFrame 20 -ECOLOR 1 2 3 -ELINE 0 0 5 5 -EBOX 1 1 2 2 -EHFILL 3 3 4 4"), 1);
  EXPECT_EQ(Kinds(VFrame(20)), (std::vector<uint16_t>{kVFColor, kVFLine, kVFBox, kVFHFill}));
  const auto* line = static_cast<const CVFCoords*>(VFrame(20)->Get(2));
  EXPECT_EQ(line->x2, 5);
  EXPECT_EQ(Line("EditVFrame 20 -EVFILL 0 0 1 1"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (EditVFrame -EVFILL): Could not add to frame"));

  // A copy, a replacement and their revert.
  ASSERT_EQ(Line("CreateVFrame 21 -COPY 1 -ECOUNT 9"), 1);
  EXPECT_EQ(Kinds(VFrame(21)), Kinds(VFrame(1)));
  // Kept to show that the revert brings back this very object and not an equal copy.
  CVPTList* wall = VFrame(1);
  ASSERT_EQ(Line("CreateVFrame 1 -ECOUNT 2 -REPLACE"), 1);
  ASSERT_EQ(Line("EditVFrame 1 -FRAME 2 -EREV 1 0 0 1"), 1);
  // Of the four numbers 1 0 0 1 the first and last are set, which gives the X1 and Y2 flags.
  EXPECT_EQ(*static_cast<const uint8_t*>(VFrame(1)->Get(2)), kVFRevX1 | kVFRevY2);
  // The entries are the two new frames and the replacement; the EditVFrame lines add none. Entry
  // counts from 0, so Entry(2) is the replacement.
  ASSERT_EQ(Entries(), 3);
  EXPECT_EQ(Entry(2)->Kind, kTCVFrame);
  EXPECT_EQ(Entry(2)->RevType, kTCPutBack);
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(VFrame(1), wall);
  EXPECT_EQ(VFrame(20), nullptr);
  EXPECT_EQ(VFrame(21), nullptr);

  // Loaded from a file of element lines; a frame or set line fails the load.
  dir.Write("extra.dat", "QUORVELDAN1987 DATA V1\nCOLOR 9 9 9\nLINE 1 2 3 4\n");
  dir.Write("sneaky.dat", "QUORVELDAN1987 DATA V1\nCOLOR 9 9 9\nF: 7 2\nLINE 1 2 3 4\n");
  ASSERT_EQ(Line("CreateVFrame 22 -ECOUNT 3 -LOAD extra.dat -NOREV"), 1);
  EXPECT_EQ(Kinds(VFrame(22)), (std::vector<uint16_t>{kVFColor, kVFLine}));
  EXPECT_EQ(Line("CreateVFrame 23 -ECOUNT 3 -LOAD sneaky.dat"), 0);
  EXPECT_TRUE(Has(printed, "SCRIPT ERROR (CreateVFrame): Could not load DATA1\\sneaky.dat"));
  // The half-read frame must not be added, and the "F: 7 2" line must not slip a frame 7 into the
  // set.
  EXPECT_EQ(VFrame(23), nullptr);
  EXPECT_EQ(VFrame(7), nullptr);
  // Revert emptied the record, -NOREV kept frame 22 out of it, and the failed load added nothing.
  EXPECT_EQ(Entries(), 0);
}

TEST_F(VectorCommands, CreateVFrameAndDeleteFailures) {
  struct Case {
    const char* line;
    const char* error;
  };
  // These lines fail before anything is added or recorded. They run one after another on the same
  // sets, so a leftover frame 20 would also show up in the lines that follow.
  const Case cases[] = {
      {"CreateVFrame", "SCRIPT ERROR (CreateVFrame): Argument underrun"},
      {"CreateVFrame 20 -ECOUNT", "SCRIPT ERROR (CreateVFrame -ECOUNT): Argument underrun"},
      {"CreateVFrame 20 -COPY 9", "SCRIPT ERROR (CreateVFrame): Could not get copy frame 9"},
      {"CreateVFrame 20 -ECOUNT -1", "SCRIPT ERROR (CreateVFrame): Could not init frame"},
      {"CreateVFrame 20 -LOAD missing.dat", "SCRIPT ERROR (CreateVFrame): Could not load DATA1\\missing.dat"},
      {"CreateVFrame 20 -LOAD /etc/passwd", "SCRIPT ERROR (CreateVFrame): Could not load DATA1\\/etc/passwd"},
      {"CreateVFrame 20 -REPLACE", "SCRIPT ERROR (CreateVFrame): Could not find replace frame 20"},
      {"CreateVFrame 20 -X", "SCRIPT ERROR (CreateVFrame): Invalid option: -X"},
      {"DeleteVFrame 20", "SCRIPT ERROR (DeleteVFrame): Could not delete ID 20"},
      {"DeleteVFrame 0", "SCRIPT ERROR (DeleteVFrame): Could not delete ID 0"},
      {"DeleteVTile 20", "SCRIPT ERROR (DeleteVTile): Could not delete ID 20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_EQ(printed, Failed(c.error)) << c.line;
    EXPECT_EQ(VFrame(20), nullptr) << c.line;
    EXPECT_EQ(Entries(), 0) << c.line;
  }
  ASSERT_EQ(Line("DeleteVFrame 1"), 1);
  EXPECT_EQ(VFrame(1), nullptr);
  ASSERT_EQ(Line("DeleteVTile 2"), 1);
  EXPECT_EQ(VTile(2), nullptr);
  // Without a first-person display the get line answers.
  game->AttachFPDisplay(nullptr);
  EXPECT_EQ(Line("CreateVFrame 20"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (CreateVFrame): Could not get frameset"));
  // Unlike the frame command, this one gets as far as adding the finished tile before the missing
  // display stops it.
  EXPECT_EQ(Line("CreateVTile 20"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (CreateVTile): Could not add tile 20 to tileset"));
  // The fixture still owns the display through fp; the game only gets the pointer back.
  game->AttachFPDisplay(fp.get());
}

TEST_F(VectorCommands, EditVFrameWorksOnItsImages) {
  // An empty file, used further down as an image that cannot be loaded.
  dir.Write("blue.til", "");
  WriteImage("picture.til", 5, 3, 2);
  ASSERT_EQ(Line("EditVFrame 2 -ILOAD picture.til"), 1) << testing::PrintToString(printed);
  const CBArray* image = GetVFrameImage(VFrame(2), 1);
  // The loaded picture brings its own size; the arguments 5, 3, 2 above are the pattern's seed,
  // the width and the height.
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(ImagePixel(2, 2, 1), Pattern(5, 2, 1));
  ASSERT_EQ(Line("EditVFrame 2 -ILOAD 1.til"), 1);

  struct Case {
    const char* line;
    int x, y;
    uint32_t expected;
  };
  const uint32_t p11 = Pattern(1, 1, 1);  // red 40, green 16, blue 16
  // Options work from left to right, so a colour setting must stand before the option that uses
  // it. In the second case 40 + 300 is cut to 255, 16 - 10 is 6 and 16 + 0.5 ends as 16, giving
  // FF0610. With -TRANSP 0 the key colour no longer protects the pixel: 45, 21, 21 is 2D1515.
  // -MINCOLOR lifts the zeros to 30, or 1E.
  const Case cases[] = {
      {"EditVFrame 2 -COLOR 1 2 3 -REPICOLOR 40 16 16", 1, 1, 0x010203},
      {"EditVFrame 2 -ADJICOLORS A 300 -10 0.5", 1, 1, 0xFF0610},        // added, clamped to 0-255
      {"EditVFrame 2 -ADJICOLORS M 2 0.5 1", 1, 1, 0x500810},            // multiplied
      {"EditVFrame 2 -TCOLOR 40 16 16 -ADJICOLORS A 5 5 5", 1, 1, p11},  // the transparent colour stays
      {"EditVFrame 2 -TCOLOR 40 16 16 -TRANSP 0 -ADJICOLORS A 5 5 5", 1, 1, 0x2D1515},
      {"EditVFrame 2 -MINCOLOR 30 30 30 -ADJICOLORS M 0 0 0", 1, 1, 0x1E1E1E},
      {"EditVFrame 2 -SETIGREY", 1, 1, 0x181818},  // the mean of 40, 16, 16
      // A grey equal to the key value steps past it; the key is the
      // transparent colour's red only when it is a grey itself.
      {"EditVFrame 2 -TCOLOR 24 24 24 -SETIGREY", 1, 1, 0x191919},
      {"EditVFrame 2 -TCOLOR 24 24 25 -SETIGREY", 1, 1, 0x181818},
  };
  for (const Case& c : cases) {
    // Edits change the image in place. Without a fresh load the second case would start from
    // 010203 instead of 281010.
    ASSERT_EQ(Line("EditVFrame 2 -ILOAD 1.til"), 1);
    EXPECT_EQ(Line(c.line), 1) << c.line;
    EXPECT_TRUE(printed.empty()) << c.line;
    EXPECT_EQ(ImagePixel(2, c.x, c.y), c.expected) << c.line;
  }

  struct Fail {
    const char* line;
    const char* error;
  };
  // Frame 1 has no image, so image options fail on it. Option names are case-sensitive, an
  // infinite factor is refused, and a missing frame is reported before its options are looked at.
  const Fail fails[] = {
      {"EditVFrame 2 -GETIMAGE 2", "SCRIPT ERROR (EditVFrame -GETIMAGE): Could not get image number 2 for frame 2"},
      {"EditVFrame 1 -ILOAD 1.til", "SCRIPT ERROR (EditVFrame -ILOAD): Could not get image number 1 for frame 1"},
      {"EditVFrame 1 -SETIGREY", "SCRIPT ERROR (EditVFrame -SETIGREY): Could not get image number 1 for frame 1"},
      {"EditVFrame 2 -ILOAD blue.til", "SCRIPT ERROR (EditVFrame -ILOAD): Could not load blue.til"},
      {"EditVFrame 2 -ADJICOLORS X 1 1 1", "SCRIPT ERROR (EditVFrame -ADJICOLORS): Invalid type: X"},
      {"EditVFrame 2 -ADJICOLORS M inf 1 1", "SCRIPT ERROR (EditVFrame -ADJICOLORS): Adjustment failed for frame 2"},
      {"EditVFrame 2 -ADJICOLORS M 1 1", "SCRIPT ERROR (EditVFrame -ADJICOLORS): Argument underrun"},
      {"EditVFrame 2 -REPICOLOR 1 1", "SCRIPT ERROR (EditVFrame -REPICOLOR): Argument underrun"},
      {"EditVFrame 2 -TRANSP", "SCRIPT ERROR (EditVFrame -TRANSP): Argument underrun"},
      {"EditVFrame 2 -Frame 3", "SCRIPT ERROR (EditVFrame): Invalid option: -Frame"},
      {"EditVFrame 9 -FRAME 3", "SCRIPT ERROR (EditVFrame): Could not get frame 9"},
  };
  for (const Fail& f : fails) {
    EXPECT_EQ(Line(f.line), 0) << f.line;
    EXPECT_EQ(printed, Failed(f.error)) << f.line;
  }
  // -REPCOLOR changes the frame's colour elements.
  ASSERT_EQ(Line("EditVFrame 1 -COLOR 7 8 9 -REPCOLOR 10 20 30"), 1);
  // -REPCOLOR matches colour elements of the frame, where -REPICOLOR matches pixels of its image.
  const auto* colour = static_cast<const CColorRGB*>(VFrame(1)->Get(1));
  EXPECT_EQ(colour->red, 7);
  EXPECT_EQ(colour->blue, 9);
  // Edits leave no undo entry, so Revert would not take any of them back.
  EXPECT_EQ(Entries(), 0);
}

TEST_F(VectorCommands, CreateVTileSetsItsTableAndRules) {
  // The counts size the frame table and -CONARRAY the rules, which the later options then fill in:
  // -FRAMES takes a row and its frames, -FRAME a row, a step and one frame.
  ASSERT_EQ(Line("CreateVTile 20 -FPCOUNT 2 -FCOUNT 4 -FRAMES 1 50 51 -FRAME 0 3 7 -NAME Gate -VIEW BLOCKED "
                 "-TERRAIN WATER -GID 9 -CONARRAY 2 -CONDIR 1 3 N E -CONDF POS"),
            1);
  const CVTile* gate = VTile(20);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->rows, 2);
  EXPECT_EQ(gate->steps, 4);
  // Two frames are given for four steps; the last one is repeated, so row 1 reads 50, 51, 51, 51.
  for (int step = 0; step < 4; ++step) EXPECT_EQ(gate->GetFrame(1, step), step == 0 ? 50 : 51) << step;
  EXPECT_EQ(gate->GetFrame(0, 3), 7);
  EXPECT_STREQ(gate->GetName(), "Gate");
  EXPECT_EQ(gate->viewCode, kVTBlocked);
  EXPECT_EQ(gate->terrainCode, 6);
  EXPECT_EQ(gate->number, 9);
  ASSERT_EQ(gate->ruleCount, 2);
  // Rules count from 0, so an array of two holds rules 0 and 1. The arguments 1 3 N E are the
  // rule, its target row and the facings, with N as 1 and E as 2.
  EXPECT_EQ(gate->GetRule(1)->targetRow, 3);
  EXPECT_EQ(gate->GetRule(1)->facings, 1 | 2);
  EXPECT_EQ(gate->fallback, kVTFallbackPos);

  CVTile* wall = VTile(2);
  // The tile is its own copy source, so the copy has to be made before the old tile leaves the
  // set.
  ASSERT_EQ(Line("CreateVTile 2 -COPY 2 -FCOUNT 3 -REPLACE"), 1);
  EXPECT_EQ(VTile(2)->steps, 3);
  EXPECT_EQ(VTile(2)->GetFrame(0, 0), 2);
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(VTile(2), wall);
  EXPECT_EQ(VTile(20), nullptr);

  struct Fail {
    const char* line;
    const char* error;
    // True when the failing line still leaves tile 20 in the set, together with its undo entry.
    bool added;
  };
  // Counts, the copy source, the replaced tile and unknown options are dealt with before the tile
  // is added, so failures there leave nothing. Frames and conditions are filled in afterwards, and
  // a failure then keeps the tile. A size of 256 by 256, 65536 frames, is refused. Without -FCOUNT
  // there is only step 0, so "-FRAME 0 1 5" has no place to go. In "-FRAMES 0 -NAME x" the next
  // option ends the list with no frame given.
  const Fail fails[] = {
      {"CreateVTile", "SCRIPT ERROR (CreateVTile): Argument underrun", false},
      {"CreateVTile 20 -FPCOUNT", "SCRIPT ERROR (CreateVTile -FPCOUNT): Argument underrun", false},
      {"CreateVTile 20 -FPCOUNT 256 -FCOUNT 256", "SCRIPT ERROR (CreateVTile): Could not init tile", false},
      {"CreateVTile 20 -COPY 9", "SCRIPT ERROR (CreateVTile): Could not get copy tile 9", false},
      {"CreateVTile 2 -X", "SCRIPT ERROR (CreateVTile): Invalid option: -X", false},
      {"CreateVTile 20 -REPLACE", "SCRIPT ERROR (CreateVTile): Could not find replace tile 20", false},
      {"CreateVTile 20 -CONARRAY 2 -CONDIR 2 1 N", "SCRIPT ERROR (CreateVTile -CONDIR): Could not get condition 2",
       true},
      {"CreateVTile 20 -CONARRAY 2 -CONDIR 0 1 Q", "SCRIPT ERROR (CreateVTile -CONDIR): Invalid dir: Q", true},
      {"CreateVTile 20 -CONDIR 0 1", "SCRIPT ERROR (CreateVTile -CONDIR): Argument underrun", true},
      {"CreateVTile 20 -CONDF SIDE", "SCRIPT ERROR (CreateVTile -CONDF): Invalid type: SIDE", true},
      {"CreateVTile 20 -FRAMES 0 -NAME x", "SCRIPT ERROR (CreateVTile -FRAMES): Argument underrun", true},
      {"CreateVTile 20 -FRAMES 3 5", "SCRIPT ERROR (CreateVTile -FRAMES): Could not add frame 5 to tile 20", true},
      {"CreateVTile 20 -FRAME 0 1 5", "SCRIPT ERROR (CreateVTile -FRAME): Could not add frame 5 to tile 20", true},
      {"CreateVTile 20 -FRAME 0 0", "SCRIPT ERROR (CreateVTile -FRAME): Argument underrun", true},
  };
  for (const Fail& f : fails) {
    EXPECT_EQ(Line(f.line), 0) << f.line;
    EXPECT_EQ(printed, Failed(f.error)) << f.line;
    EXPECT_EQ(VTile(20) != nullptr, f.added) << f.line;
    EXPECT_EQ(Entries(), f.added ? 1 : 0) << f.line;
    // Removes the tile a failed line may have left, so the next line starts without tile 20 and
    // its entry count starts from 0. Reverting nothing also returns 1.
    EXPECT_EQ(Revert(), 1);
  }
}

}  // namespace
