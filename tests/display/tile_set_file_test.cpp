// The tile-set file: frame ranges and the end word, tile lines with their fields, headers, prefixes, refusals and debug
// lines.
#include "display/tile_set_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/debug.h"
#include "framework/file_test_fixture.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/text/messages.h"

namespace {

// Each test writes a small tile-set file into DATA1, runs the loaders on it and checks the sets
// handed out and the printed lines. A set handed out belongs to the test, which deletes it.
class TileSetFile : public FileTest {
 protected:
  // gDebugOn is a global that outlives a test, so it is cleared on both sides: a test that leaves
  // it at 1 would add debug lines to what the next one compares.
  void SetUp() override {
    FileTest::SetUp();
    gDebugOn = 0;
    MakeDir("DATA1");
  }
  void TearDown() override {
    gDebugOn = 0;
    FileTest::TearDown();
  }
  // A frame file whose every pixel is (id, id + 1, id + 2, 0).
  static void WriteFrame(const std::string& name, int id, int w = 4, int h = 4, int depth = 4) {
    // FillPattern is given depth bytes of pixel, so depth must not exceed the 4 bytes that array
    // holds. A failed ASSERT here leaves this helper but not the calling test, which would then
    // meet a missing frame file.
    CBArray picture;
    ASSERT_EQ(picture.Init(w, h, depth), 1);
    const uint8_t pixel[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id + 1), static_cast<uint8_t>(id + 2), 0};
    ASSERT_EQ(picture.FillPattern(pixel, depth), 1);
    ASSERT_EQ(picture.Save(("DATA1\\" + name).c_str()), 1);
  }
  // Lists the IDs in slot order, not sorted, and skips empty slots, so a test sees both which
  // frames were loaded and the order in which they were added.
  static std::vector<uint16_t> FrameIDs(const CBArraySet* set) {
    std::vector<uint16_t> ids;
    for (int i = 0; i < set->size; ++i)
      if (set->items[i]) ids.push_back(set->ids[i]);
    return ids;
  }
  static std::vector<uint16_t> Frames(const CTile* tile) {
    return std::vector<uint16_t>(tile->frames, tile->frames + tile->frameCount);
  }
};

TEST_F(TileSetFile, ReadsFrameRangesUpToTheEndWord) {
  // There is a file for each ID the list should load and none for 40, so reading on past END would
  // fail the load instead of going unnoticed.
  for (int id : {5, 6, 7, 9}) WriteFrame(std::to_string(id) + ".til", id);
  Write("DATA1/TILESET.dat",
        "QUORVELDAN1987 DATA V1\n"
        "# frames\n"
        "FS: 1 4 4 4 10\n"
        "F: 5 3\n"  // a last ID below the first loads nothing
        "F: 9\n"
        "F: 5 7\n"
        "END\n"
        "F: 40\n"  // after the end word: not read (and no such file)
        "TS: 1 4 0\n");
  CBArraySet* frames = nullptr;
  ASSERT_EQ(LoadCreateFSByDataID(&frames, 1, nullptr), 1);
  ASSERT_NE(frames, nullptr);
  // Slots fill in the order of the F: lines: 5 3 adds nothing, 9 takes the first slot, then 5 to 7
  // follow. The set still has the 10 slots its header asks for, six of them empty.
  EXPECT_EQ(FrameIDs(frames), (std::vector<uint16_t>{9, 5, 6, 7}));
  EXPECT_EQ(frames->size, 10);
  EXPECT_EQ(frames->width, 4);
  uint8_t* seven = nullptr;
  ASSERT_EQ(frames->FindByID(7, &seven), 1);
  // WriteFrame stored 7, 8, 9, 0 in each pixel of this frame, so byte 0 is the ID and byte 2 is
  // the ID plus 2.
  EXPECT_EQ(seven[0], 7);
  EXPECT_EQ(seven[2], 9);
  delete frames;
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(TileSetFile, ReadsTileLinesWithTheirFields) {
  WriteFrame("12.til", 12);
  // The 9 slots go to tiles 12 to 19, which makes eight, and to 22. The lines for 0, 20 and 21 use
  // no slot; if one did, 22 would be missing too. Running out of slots drops tile 23 but does not
  // fail the load.
  Write("DATA1/TILESET.dat",
        "T: 12\n"  // tile lines count wherever they stand
        "FS: 1 4 4 4 4\n"
        "F: 12\n"
        "END\n"
        "TS: 1 9 0\n"
        "T: 13 40 0 41 ; BLOCKED WATER 7 \"Deep water\"\n"
        "T: 14 0 3\n"
        "T: 15 ; CLEAR\n"
        "T: 16;9 300\n"
        "T: 17 8 ; UNBLOCKED LAND 2 \"Tree; old\"\n"
        "T: 18 5 BLOCKED\n"  // without a semicolon the fields are frame words
        "T: 0 5\n"
        "   T: 19\n"
        "T:20\n"
        "# T: 21\n"
        "T: 22\n"
        "T: 23\n");
  CTileSet* tiles = nullptr;
  ASSERT_EQ(LoadCreateTSByDataID(&tiles, 1, ""), 1);
  // A null name stands for a line without a semicolon, and an empty one for a line that has a
  // semicolon but no quoted name.
  struct Expect {
    uint16_t id;
    std::vector<uint16_t> frames;
    uint8_t blocking;
    uint16_t terrain, number;
    const char* name;
  };
  // Tile 13 loses the 0 between 40 and 41, while tile 14 keeps its leading 0. A line with no frame
  // words, such as 15, gets its own ID as its one frame. In tile 17 the semicolon inside the
  // quotes ends the name, leaving "Tree". In tile 18 the word BLOCKED adds no frame and leaves
  // blocking at its default of 1.
  const Expect kTiles[] = {
      {12, {12}, 1, 0, 0, nullptr},   {13, {40, 41}, 2, 6, 7, "Deep water"},
      {14, {0, 3}, 1, 0, 0, nullptr}, {15, {15}, 3, 0, 0, ""},
      {16, {16}, 9, 300, 0, ""},      {17, {8}, 1, 5, 2, "Tree"},
      {18, {5}, 1, 0, 0, nullptr},    {19, {19}, 1, 0, 0, nullptr},
  };
  for (const Expect& e : kTiles) {
    SCOPED_TRACE(e.id);
    CTile* tile = tiles->Get(e.id);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(Frames(tile), e.frames);
    EXPECT_EQ(tile->blocking, e.blocking);
    EXPECT_EQ(tile->terrain, e.terrain);
    EXPECT_EQ(tile->number, e.number);
    if (e.name)
      EXPECT_STREQ(tile->name, e.name);
    else
      EXPECT_EQ(tile->name, nullptr);
  }
  // "T:20" and "# T: 21" are not tile lines; tile 23 did not fit into the 9 slots.
  EXPECT_EQ(tiles->Get(20), nullptr);
  EXPECT_EQ(tiles->Get(21), nullptr);
  EXPECT_NE(tiles->Get(22), nullptr);
  EXPECT_EQ(tiles->Get(23), nullptr);
  // ID 0 marks an empty slot in the set, so a line that asks for tile 0 makes no tile.
  EXPECT_EQ(tiles->Get(0), nullptr);
  delete tiles;
}

TEST_F(TileSetFile, AFrameListKeepsAtMost256Frames) {
  std::string line = "T: 3";
  // Builds one line with frames 1 to 300. Words past the 256th are read but not stored, so the
  // BLOCKED after the semicolon is still found and gives 2.
  for (int i = 1; i <= 300; ++i) line += " " + std::to_string(i);
  Write("DATA1/TILESET.dat", "TS: 1 2 0\n" + line + " ; BLOCKED\n");
  CTileSet* tiles = nullptr;
  ASSERT_EQ(LoadCreateTSByDataID(&tiles, 1, nullptr), 1);
  CTile* tile = tiles->Get(3);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->frameCount, 256);
  EXPECT_EQ(tile->frames[255], 256);
  EXPECT_EQ(tile->blocking, 2);
  delete tiles;
}

TEST_F(TileSetFile, BothPartsFromOneFileWithAPrefixAndADefaultTile) {
  for (int id : {1, 2, 3}) WriteFrame("VM" + std::to_string(id) + ".til", id);
  // The tile part stands before the frame part here, and the lines end in CRLF. Both headers carry
  // 7 although data ID 1 is loaded: the ID picks the directory, and the header's first number is
  // not held against it.
  Write("DATA1/VMTILESET.dat", CRLF("TS: 7 4 1\nT: 1\nT: 2 2 3 ; BLOCKED\nFS: 7 4 4 4 3\nF: 1 3\nEND\n"));
  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  ASSERT_EQ(LoadCreateTSFSByDataID(&tiles, &frames, 1, "VM"), 1);
  EXPECT_EQ(FrameIDs(frames), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(tiles->defaultID, 1);
  // Tile 99 is not in the file, so Get falls back to default ID 1 and returns that very tile, not
  // a copy.
  EXPECT_EQ(tiles->Get(99), tiles->Get(1));
  EXPECT_EQ(Frames(tiles->Get(2)), (std::vector<uint16_t>{2, 3}));
  delete tiles;
  delete frames;

  // The same file read by directory.
  ASSERT_EQ(LoadCreateFS(&frames, "DATA1", "VM"), 1);
  ASSERT_EQ(LoadCreateTS(&tiles, "DATA1", "VM"), 1);
  EXPECT_EQ(frames->size, 3);
  EXPECT_EQ(tiles->capacity, 4);
  delete tiles;
  delete frames;
}

TEST_F(TileSetFile, FailuresHandOutNothing) {
  WriteFrame("1.til", 1);
  WriteFrame("2.til", 2, 8, 4);  // not the set's frame size
  // framesMade and tilesMade tell what the single loaders do with the same text; printed is what
  // the joint loader prints.
  struct Case {
    const char* what;
    std::string text;
    bool framesMade, tilesMade;
    std::vector<std::string> printed;
  };
  // The joint load needs both parts, so one bad part is enough to fail it. A header must start in
  // the first column, unlike a tile line, which may be indented. A frame too many is an error,
  // where a tile too many is just dropped: with one slot, the second "F: 1" fails although its ID
  // is already there.
  const std::vector<Case> kCases = {
      {"no FS: line", "TS: 1 2 0\nT: 1\n", false, true, {}},
      {"FS: not in the first column", " FS: 1 4 4 4 2\nTS: 1 2 0\n", false, true, {}},
      {"no TS: line", "FS: 1 4 4 4 2\nF: 1\nEND\n", true, false, {}},
      {"a capacity of 0", "FS: 1 4 4 4 0\nTS: 1 0 0\n", false, false, {}},
      {"a missing frame file",
       "FS: 1 4 4 4 4\nF: 1\nF: 3\nEND\nTS: 1 2 0\n",
       false,
       true,
       {"ERROR (LoadFrameByID): Could not load DATA1\\3.til"}},
      {"a frame of another size",
       "FS: 1 4 4 4 4\nF: 2\nEND\nTS: 1 2 0\n",
       false,
       true,
       {"ERROR (LoadFrameByID): DATA1\\2.til is 8 x 4 x 4, not the frame size 4 x 4 x 4"}},
      {"more frames than slots",
       "FS: 1 4 4 4 1\nF: 1\nF: 1\nEND\nTS: 1 2 0\n",
       false,
       true,
       {"ERROR (LoadFrameByID): Could not add frame 1; the frame set is full"}},
      // The displays make buffers of the frame size before any frame shows it.
      {"frames too wide", "FS: 1 1025 4 4 2\nTS: 1 2 0\n", false, true, {}},
      {"frames too high", "FS: 1 4 100000 4 2\nTS: 1 2 0\n", false, true, {}},
      {"frames too deep", "FS: 1 4 4 5 2\nTS: 1 2 0\n", false, true, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Write("DATA1/TILESET.dat", c.text);
    ClearPrintedLines();
    // These addresses are markers and are never dereferenced. Finding them unchanged shows that a
    // failed load does not write to its outputs at all, not even a null.
    CBArraySet* frames = reinterpret_cast<CBArraySet*>(0x1);
    CTileSet* tiles = reinterpret_cast<CTileSet*>(0x1);
    EXPECT_EQ(LoadCreateTSFSByDataID(&tiles, &frames, 1, nullptr), 0);
    EXPECT_EQ(frames, reinterpret_cast<CBArraySet*>(0x1));
    EXPECT_EQ(tiles, reinterpret_cast<CTileSet*>(0x1));
    // Compared before the single loaders run below, as they read the same text and could print its
    // errors again.
    EXPECT_EQ(PrintedLines(), c.printed);

    // Starts as null so that the delete does nothing when the load fails.
    CBArraySet* onlyFrames = nullptr;
    EXPECT_EQ(LoadCreateFSByDataID(&onlyFrames, 1, nullptr), c.framesMade ? 1 : 0);
    delete onlyFrames;
    CTileSet* onlyTiles = nullptr;
    EXPECT_EQ(LoadCreateTSByDataID(&onlyTiles, 1, nullptr), c.tilesMade ? 1 : 0);
    delete onlyTiles;
  }
}

// A capacity is what the header asks for: slots past the 16-bit IDs are
// never made, whatever the number.
TEST_F(TileSetFile, CapacitiesAreHeldToTheIDs) {
  WriteFrame("1.til", 1);
  WriteFrame("2.til", 2);
  Write("DATA1/TILESET.dat", "FS: 1 4 4 4 2147483647\nF: 1 2\nEND\nTS: 1 100000000 0\nT: 7 1\nT: 8 2\n");
  CBArraySet* frames = nullptr;
  CTileSet* tiles = nullptr;
  ASSERT_EQ(LoadCreateTSFSByDataID(&tiles, &frames, 1, nullptr), 1);
  // Frame IDs 0 to 65535 allow 65536 slots. The tile set stops one lower, at 65535.
  EXPECT_EQ(frames->size, 65536);
  EXPECT_EQ(FrameIDs(frames), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(tiles->capacity, 65535);
  ASSERT_NE(tiles->Get(8), nullptr);
  EXPECT_EQ(Frames(tiles->Get(8)), std::vector<uint16_t>{2});
  delete frames;
  delete tiles;
  // Capacities the IDs allow are kept as given.
  Write("DATA1/TILESET.dat", "FS: 1 4 4 4 65536\nF: 1\nEND\nTS: 1 3 0\nT: 7 1\n");
  ASSERT_EQ(LoadCreateTSFSByDataID(&tiles, &frames, 1, nullptr), 1);
  EXPECT_EQ(frames->size, 65536);
  EXPECT_EQ(tiles->capacity, 3);
  delete frames;
  delete tiles;
}

TEST_F(TileSetFile, AMissingFileAndAPrefixThatLeavesTheDirectory) {
  MakeDir("secret");
  Write("secret/TILESET.dat", "TS: 1 2 0\nT: 1\n");
  // The expected warnings are debug lines, so debug output is switched on before the first load.
  gDebugOn = 1;
  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  EXPECT_EQ(LoadCreateTSByDataID(&tiles, 2, nullptr), 0);
  EXPECT_EQ(LoadCreateTSByDataID(&tiles, 1, "..\\..\\secret\\"), 0);
  EXPECT_EQ(LoadCreateTS(&tiles, "DATA1", "../../secret/"), 0);
  EXPECT_EQ(LoadCreateFSByDataID(&frames, 2, nullptr), 0);
  EXPECT_EQ(LoadCreateTSFSByDataID(&tiles, &frames, 2, "VM"), 0);
  EXPECT_EQ(tiles, nullptr);
  EXPECT_EQ(frames, nullptr);
  // One line per call, in call order. The prefix goes in front of the file name as it was given,
  // so both slash styles show up unchanged, and the joint loader reports a missing file once, not
  // once per part.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{
                                "DBG: WARNING (LoadCreateTS): Could not open file: DATA2\\TILESET.dat",
                                "DBG: WARNING (LoadCreateTS): Could not open file: DATA1\\..\\..\\secret\\TILESET.dat",
                                "DBG: WARNING (LoadCreateTS): Could not open file: DATA1\\../../secret/TILESET.dat",
                                "DBG: WARNING (LoadCreateFS): Could not open file: DATA2\\TILESET.dat",
                                "DBG: WARNING: Could not open file: DATA2\\VMTILESET.dat",
                            }));
}

TEST_F(TileSetFile, DebugLinesShowWhatIsLoaded) {
  for (int id : {5, 6}) WriteFrame(std::to_string(id) + ".til", id);
  Write("DATA1/TILESET.dat", "FS: 1 4 4 4 4\nF: 5 6\nEND\nTS: 1 2 0\nT: 5\n");
  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  ASSERT_EQ(LoadCreateTSFSByDataID(&tiles, &frames, 1, nullptr), 1);
  EXPECT_TRUE(PrintedLines().empty());  // debug output is off
  // Both sets go before the second load, which overwrites the pointers and would leak the first
  // pair.
  delete tiles;
  delete frames;
  gDebugOn = 1;
  ASSERT_EQ(LoadCreateTSFSByDataID(&tiles, &frames, 1, nullptr), 1);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"DBG: Loading TileSet: DATA1\\TILESET.dat",
                                                      "DBG: Creating frames: 5 6", "DBG: Creating tiles:"}));
  delete tiles;
  delete frames;
}

TEST_F(TileSetFile, AnFLineWithoutAnIDReadsOnFromThere) {
  WriteFrame("4.til", 4);
  // "F:" without a number: the next word is read as a line's first word, so
  // the END on the same line ends the frame list.
  Write("DATA1/TILESET.dat", "FS: 1 4 4 4 4\nF: 4\nF: END\nF: 30\n");
  CBArraySet* frames = nullptr;
  // Without a set to add to, the load of a single frame is refused even though 4.til exists.
  ASSERT_EQ(LoadFrameByID(nullptr, 4, "DATA1", nullptr), 0);
  ASSERT_EQ(LoadCreateFS(&frames, "DATA1", nullptr), 1);
  // There is no 30.til, so the load succeeds only because the END after the bare "F:" was taken as
  // the end word.
  EXPECT_EQ(FrameIDs(frames), (std::vector<uint16_t>{4}));
  delete frames;
}

}  // namespace
