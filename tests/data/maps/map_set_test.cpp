// The map set file: every key of a map's block, its messages, lone and saved grids, templates and refused names.
#include "data/maps/map_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/maps/g_map.h"
#include "framework/debug.h"
#include "framework/file_test_fixture.h"
#include "framework/lists/b_array.h"
#include "framework/text/messages.h"

namespace {

// The tests write a MAPSET.dat and its grids, load one map by number and compare its fields and
// the exact printed lines. A load takes the map's block from the set if there is one, and
// otherwise the lone grid named by the number.
class MapSet : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    gDebugOn = 0;
    MakeDir("DATA1");
  }
  void TearDown() override {
    // One test turns debug output on; resetting the global keeps its extra lines out of later
    // tests.
    gDebugOn = 0;
    FileTest::TearDown();
  }
  // A grid file of w x h cells holding cell(x, y), at an engine path.
  static void WriteGrid(const std::string& path, int w, int h, const std::function<uint16_t(int, int)>& cell,
                        int depth = 2) {
    CBArray grid;
    // A failed ASSERT leaves this helper alone, not the calling test, which then goes on without
    // the grid.
    ASSERT_EQ(grid.Init(w, h, depth), 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint16_t v = cell(x, y);
        // Cells lie row by row with the low byte first. In a grid 12 wide with two bytes a cell,
        // cell (11, 9) is number 9 * 12 + 11 = 119 and starts at byte 238.
        grid.data[(y * w + x) * depth] = static_cast<uint8_t>(v & 0xFF);
        if (depth > 1) grid.data[(y * w + x) * depth + 1] = static_cast<uint8_t>(v >> 8);
      }
    ASSERT_EQ(grid.Save(path.c_str()), 1);
  }
  static uint16_t Seven(int, int) { return 7; }
  // The pointer starts out null, so a load that makes no map gives back an empty unique_ptr.
  // Otherwise the caller owns the map.
  std::unique_ptr<CGMap> Load(uint16_t number, int expected = 1) {
    CGMap* map = nullptr;
    EXPECT_EQ(LoadCreateMap(&map, 1, number), expected);
    return std::unique_ptr<CGMap>(map);
  }
};

TEST_F(MapSet, EveryKeyOfAMapsBlock) {
  WriteGrid("DATA1\\field.map", 12, 10, Seven);
  // The wanted block runs from "M: 1" to "M: 3", and its neighbours carry keys that must not leak
  // in. BSTART, BMESSAGE, BCSHIFT with a bare number, DOTRIGGERS and CRFIRSTTURN go to the record
  // of the latest B or DRB, so their place in the text matters.
  Write("DATA1/MAPSET.dat",
        "QUORVELDAN1987 DATA V1\n"
        "# two maps\n"
        "M: 2 town\n"
        "FP\n"
        "M: 1 field ; 3 4 2\n"
        "B: N S ; WRAP ; WRAP\n"
        "B: E ; FILL 7 ; LINK 3 5 6 1\n"
        "BMESSAGE: \"The gate is shut.\"\n"
        "BCSHIFT: 4\n"
        "DOTRIGGERS\n"
        "CRFIRSTTURN\n"
        "B: NE SE ; ECHO ; EXIT 9 -1 2 3\n"
        "B: NW ; ; LINKWRAP 4 1 -1\n"
        "DRB: W 3 4\n"
        "BSTART: 8 9\n"
        "BCSHIFT: ALL 2\n"
        "DR\n"
        "ALTSTART: 5 6\n"
        "GAMEDAT: fielddata\n"
        "UDB: U D\n"
        "UDBMAP: 9\n"
        "UDBSTART: 1 2\n"
        "UDBEXIT\n"
        "UDCBUFFERING\n"
        "M: 3 cave\n"
        "FP\n"
        "B: ALL ; FILL 1\n");
  auto map = Load(1);
  ASSERT_NE(map, nullptr);
  // A refused key would have printed an error, so silence here means the whole block was accepted.
  EXPECT_TRUE(PrintedLines().empty());
  EXPECT_EQ(map->MapID, 1);
  EXPECT_EQ(map->GetWidth(), 12);
  EXPECT_EQ(map->GetCell(11, 9), 7);
  EXPECT_EQ(map->StartX, 3);
  EXPECT_EQ(map->StartY, 4);
  EXPECT_EQ(map->StartFacing, 2);
  EXPECT_EQ(map->ViewMode, 0);  // FP belongs to other maps' blocks
  EXPECT_EQ(map->Flags, kMapLockView | kMapRoomRules);
  // "BCSHIFT: ALL 2" goes to the map, while "BCSHIFT: 4" went to the east record.
  EXPECT_EQ(map->BorderShift, 2);
  EXPECT_EQ(map->AltStartX, 5);
  EXPECT_EQ(map->AltStartY, 6);
  // ALTSTART had no third number, and a facing left out is kept as 255.
  EXPECT_EQ(map->AltStartFacing, 255);
  EXPECT_STREQ(map->GameDataName, "fielddata");

  // Sides are numbered from 1 and the array from 0, hence the - 1.
  CGMapBorder* north = map->Borders[kSideN - 1];
  ASSERT_NE(north, nullptr);
  // The sides named in one B line share a single record, so a change through one shows on the
  // other.
  EXPECT_EQ(map->Borders[kSideS - 1], north);
  EXPECT_EQ(north->OutsideMode, kOutsideWrap);
  EXPECT_EQ(north->MoveMode, kMoveWrap);
  EXPECT_EQ(north->StartX, 3);  // a move part takes the map's start
  EXPECT_EQ(north->StartY, 4);

  CGMapBorder* east = map->Borders[kSideE - 1];
  ASSERT_NE(east, nullptr);
  // The first part after the sides says what lies outside, the second what a move does. LINK takes
  // map, x, y and facing: 3 5 6 1.
  EXPECT_EQ(east->OutsideMode, kOutsideFill);
  EXPECT_EQ(east->FillTile, 7);
  EXPECT_EQ(east->MoveMode, kMoveLink);
  EXPECT_EQ(east->LinkMap, 3);
  EXPECT_EQ(east->LinkX, 5);
  EXPECT_EQ(east->LinkY, 6);
  EXPECT_EQ(east->LinkFacing, 1);
  EXPECT_STREQ(east->Message, "The gate is shut.");
  EXPECT_EQ(east->Shift, 4);
  // Both words stood before the next B line, so they belong to the east record.
  EXPECT_EQ(east->Flags, kBorderDoTriggers | kBorderCrFirstTurn);

  CGMapBorder* corner = map->Borders[kSideNE - 1];
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(map->Borders[kSideSE - 1], corner);
  EXPECT_EQ(corner->OutsideMode, kOutsideEcho);
  EXPECT_EQ(corner->MoveMode, kMoveExit);
  EXPECT_EQ(corner->LinkMap, 0);  // an exit's map number is not kept
  // The remaining numbers of "EXIT 9 -1 2 3" keep their places: x -1, y 2, facing 3.
  EXPECT_EQ(corner->LinkX, -1);
  EXPECT_EQ(corner->LinkY, 2);
  EXPECT_EQ(corner->LinkFacing, 3);

  CGMapBorder* northWest = map->Borders[kSideNW - 1];
  ASSERT_NE(northWest, nullptr);
  // An empty part between semicolons sets no outside mode, and the move part after it is still
  // read.
  EXPECT_EQ(northWest->OutsideMode, kOutsideNone);
  EXPECT_EQ(northWest->MoveMode, kMoveLinkWrap);
  EXPECT_EQ(northWest->LinkMap, 4);
  EXPECT_EQ(northWest->LinkX, 1);
  EXPECT_EQ(northWest->LinkY, -1);
  EXPECT_EQ(northWest->LinkFacing, 255);

  CGMapBorder* west = map->Borders[kSideW - 1];
  ASSERT_NE(west, nullptr);
  // DRB makes an exit record by itself: triggers on, the link one step towards its side (-1, 0 for
  // west) and the facing to match.
  EXPECT_EQ(west->MoveMode, kMoveExit);
  EXPECT_EQ(west->Flags, kBorderDoTriggers);
  EXPECT_EQ(west->LinkX, -1);
  EXPECT_EQ(west->LinkY, 0);
  EXPECT_EQ(west->LinkFacing, 3);
  // DRB had set the start to 3 4; the BSTART that follows replaces it.
  EXPECT_EQ(west->StartX, 8);  // BSTART after DRB
  EXPECT_EQ(west->StartY, 9);
  EXPECT_EQ(map->Borders[kSideSW - 1], nullptr);

  ASSERT_NE(map->UpBorder, nullptr);
  // "UDB: U D" gives both directions one record, so the UDB keys below it reach both.
  EXPECT_EQ(map->DownBorder, map->UpBorder);
  EXPECT_EQ(map->UpBorder->Map, 9);
  EXPECT_EQ(map->UpBorder->StartX, 1);
  EXPECT_EQ(map->UpBorder->StartY, 2);
  EXPECT_EQ(map->UpBorder->Exit, 1);
  EXPECT_EQ(map->UpBorder->CBuffering, 1);
}

// Words are matched whole and in their case: near misses are passed over
// with their lines, inside the wanted map's block and before it.
TEST_F(MapSet, WordsNearAKeyArePassedOver) {
  WriteGrid("DATA1\\field.map", 4, 4, Seven);
  Write("DATA1/MAPSET.dat",
        "m: 1 field ; 1 1 1\nM 1 field\n"
        "M: 1 field ; 3 2 1\n"
        "fp\nFP:\nDR:\ndr\nb: N ; WRAP ; WRAP\nB N ; WRAP ; WRAP\nB:: N ; WRAP ; WRAP\n"
        "ALTSTART 5 6\naltstart: 5 6\nGAMEDAT fielddata\nUDB U D\nUDBEXIT:\nTEMPLATE small\n"
        "M:: 2 town\nBCSHIFT ALL 2\n");
  auto map = Load(1);
  ASSERT_NE(map, nullptr);
  // Silence counts here too: there is no small.map, so "TEMPLATE small" taken as a key would have
  // printed an error.
  EXPECT_TRUE(PrintedLines().empty());
  // The start 3 comes from the real M line; the near misses before it carried 1 or none.
  EXPECT_EQ(map->StartX, 3);
  EXPECT_EQ(map->ViewMode, 0);
  EXPECT_EQ(map->Flags, 0);
  for (CGMapBorder* border : map->Borders) EXPECT_EQ(border, nullptr);
  // Compared with a new map's value, so the test does not fix what the default is.
  EXPECT_EQ(map->AltStartFacing, CGMap().AltStartFacing);
  EXPECT_EQ(map->GameDataName, nullptr);
  EXPECT_EQ(map->UpBorder, nullptr);
  EXPECT_EQ(map->BorderShift, 0);
}

TEST_F(MapSet, EdgeCasesOfBordersAndStarts) {
  WriteGrid("DATA1\\a.map", 4, 4, Seven);
  // Both maps use the same grid, so the differences below come from their blocks alone.
  Write("DATA1/MAPSET.dat",
        "M: 5 a\n"
        "B: ALL ; FILL 7\n"
        "DRB: E 3 4\n"
        "BMESSAGE: \"No way.\"\n"
        "BMESSAGE: \"<NULL>\"\n"  // takes the message away again
        "ALTSTART: 1 2 -1\n"
        "UDBG: U 12\n"
        "UDBG: D EXIT\n"
        "M: 6 a\n"
        "ALTSTART: 1 2 3\n"
        "B: N ; FILL 1\n"
        "B: N ; FILL 2\n"  // the first record is left to no side
        "BMESSAGE: \"\"\n"
        "B: Q\n");  // nor is this one
  auto five = Load(5);
  ASSERT_NE(five, nullptr);
  // An M line without a start leaves -1 for the position and 255 for the facing.
  EXPECT_EQ(five->StartX, -1);
  EXPECT_EQ(five->StartFacing, 255);
  CGMapBorder* all = five->Borders[kSideN - 1];
  // East is missing from this loop because the later DRB gave it a record of its own.
  for (int side : {kSideNE, kSideSE, kSideS, kSideSW, kSideW, kSideNW}) EXPECT_EQ(five->Borders[side - 1], all);
  EXPECT_EQ(all->FillTile, 7);
  EXPECT_EQ(all->MoveMode, kMoveBlocked);
  EXPECT_EQ(all->StartX, 0);  // no move part: the start stays
  EXPECT_EQ(all->StartY, 0);
  CGMapBorder* east = five->Borders[kSideE - 1];
  // Had DRB changed the shared record instead, the other seven sides would have become exits as
  // well.
  ASSERT_NE(east, all);
  EXPECT_EQ(east->MoveMode, kMoveExit);
  EXPECT_EQ(east->LinkX, 1);
  EXPECT_EQ(east->LinkY, 0);
  EXPECT_EQ(east->LinkFacing, 1);
  EXPECT_EQ(east->Flags, kBorderDoTriggers);
  EXPECT_EQ(east->StartX, 3);
  EXPECT_EQ(east->StartY, 4);
  EXPECT_EQ(east->Message, nullptr);
  // The -1 given as facing ends up as 255, the same value as a facing left out.
  EXPECT_EQ(five->AltStartFacing, 255);
  ASSERT_NE(five->UpBorder, nullptr);
  EXPECT_EQ(five->UpBorder->Map, 12);
  ASSERT_NE(five->DownBorder, nullptr);
  EXPECT_EQ(five->DownBorder->Exit, 1);
  // Each UDBG line makes its own record, unlike "UDB: U D", which shares one.
  EXPECT_NE(five->UpBorder, five->DownBorder);

  auto six = Load(6);
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(six->AltStartFacing, 3);
  // A second B line for the same side replaces the record, so FILL 2 wins over FILL 1.
  EXPECT_EQ(six->Borders[kSideN - 1]->FillTile, 2);
  EXPECT_STREQ(six->Borders[kSideN - 1]->Message, "");  // an empty text is still a message
  // The printed lines were not cleared between the loads, so this also shows that map 5 printed
  // nothing: a bad line in another map's block is not reported.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (LoadCreateMapMS, B): Invalid border Q"}));
}

TEST_F(MapSet, KeyErrorsArePrintedAndTheLoadGoesOn) {
  WriteGrid("DATA1\\cave.map", 4, 3, Seven);
  WriteGrid("DATA1\\small.map", 2, 2, Seven);
  MakeDir("secret");
  // The first group of keys stands before any B or UDB line, so there is no record to take them.
  // Later lines mix good and bad parts to show how much of a line survives an error.
  Write("DATA1/MAPSET.dat",
        "M:\n"
        "M: 4 cave\n"
        "BSTART: 1 1\n"
        "BMESSAGE: \"lost\"\n"
        "BCSHIFT: 3\n"
        "BCSHIFT:\n"
        "BCSHIFT: ALL\n"
        "DOTRIGGERS\n"
        "CRFIRSTTURN\n"
        "UDBMAP: 3\n"
        "UDBSTART: 1 1\n"
        "UDBEXIT\n"
        "UDCBUFFERING\n"
        "B: N Q S ; FILL 3\n"
        "DRB: X 1 2\n"
        "BSTART: FP\n"  // after a key error the rest of the line is read as keys
        "UDB: U Z\n"
        "UDBG: Q 5\n"
        "UDBMAP: 6\n"
        "TEMPLATE:\n"
        "TEMPLATE: nothere\n"
        "TEMPLATE: small\n"
        "GAMEDAT: ..\\..\\secret\\data\n"
        "GAMEDAT: /etc/data\n");
  auto map = Load(4);
  ASSERT_NE(map, nullptr);
  // The whole list is compared, so order and number matter as well as wording. A missing parameter
  // is reported ahead of a missing border: the bare "BCSHIFT:" names the parameter though no
  // border exists yet. After "DRB: X" there is no current record, so the next BSTART fails even
  // though a B line came earlier. The template dimensions read as width, height and bytes per
  // cell.
  const std::vector<std::string> expected = {
      "ERROR (LoadCreateMapMS, M): Missing map ID",
      "ERROR (LoadCreateMapMS, BSTART): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, BMESSAGE): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, BCSHIFT): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter",
      "ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter",
      "ERROR (LoadCreateMapMS, DOTRIGGERS): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, CRFIRSTTURN): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBMAP): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBSTART): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBEXIT): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDCBUFFERING): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, B): Invalid border Q",
      "ERROR (LoadCreateMapMS, DRB): Invalid border X",
      "ERROR (LoadCreateMapMS, BSTART): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDB): Invalid UD border Z",
      "ERROR (LoadCreateMapMS, UDB): Invalid UD border Q 5",
      "ERROR (LoadCreateMapMS, TEMPLATE): Missing file param",
      "ERROR (LoadCreateMapMS, TEMPLATE): Could not load nothere",
      "ERROR (LoadCreateMapMS, TEMPLATE): Template dims 2 2 2 do not match 4 3 2",
      "ERROR (LoadCreateMapMS, GAMEDAT): Invalid file name ..\\..\\secret\\data",
      "ERROR (LoadCreateMapMS, GAMEDAT): Invalid file name /etc/data",
  };
  EXPECT_EQ(PrintedLines(), expected);
  EXPECT_EQ(map->ViewMode, 2);  // the FP after "BSTART:"
  CGMapBorder* north = map->Borders[kSideN - 1];
  ASSERT_NE(north, nullptr);
  // The bad Q in "B: N Q S" is skipped, and both N and S still get the record with its fill.
  EXPECT_EQ(map->Borders[kSideS - 1], north);
  EXPECT_EQ(north->FillTile, 3);
  // Neither refused BSTART left anything in this record.
  EXPECT_EQ(north->StartX, 0);
  EXPECT_EQ(map->Borders[kSideW - 1], nullptr);
  // "UDB: U Z" made the up record; "UDBG: Q 5" made a record for no side,
  // and it took the "UDBMAP:" that followed.
  ASSERT_NE(map->UpBorder, nullptr);
  // The Map of 0 shows that "UDBMAP: 6" did not fall back to the up record.
  EXPECT_EQ(map->UpBorder->Map, 0);
  EXPECT_EQ(map->DownBorder, nullptr);
  // Both GAMEDAT names were refused, and a refused name is not stored.
  EXPECT_EQ(map->GameDataName, nullptr);
  // A template of the wrong size is dropped as a whole, not laid over the part that would fit.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(map->GetCell(x, y), 7);  // no template was laid
}

TEST_F(MapSet, ATemplateReplacesItsNonZeroCells) {
  WriteGrid("DATA1\\base.map", 3, 2, Seven);
  // Cells (0, 0) and (1, 1) become 0x0100 and 0x0101, the rest 0. The low byte of 0x0100 is zero,
  // so a test on that byte alone would take the cell for empty.
  WriteGrid("DATA1\\roads.map", 3, 2, [](int x, int y) { return static_cast<uint16_t>(x == y ? 0x0100 + x : 0); });
  Write("DATA1/MAPSET.dat", "M: 8 base\nTEMPLATE: roads\n");
  auto map = Load(8);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetCell(0, 0), 0x0100);
  EXPECT_EQ(map->GetCell(1, 1), 0x0101);
  // The template is zero here, so the base grid shows through.
  EXPECT_EQ(map->GetCell(1, 0), 7);
  EXPECT_EQ(map->GetCell(2, 1), 7);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(MapSet, AMapTheSetDoesNotListTakesItsLoneGrid) {
  // The set lists maps 1 and 3, so number 2 falls between two blocks, and neither may give it
  // borders, a start or a view mode.
  WriteGrid("DATA1\\one.map", 2, 2, Seven);
  WriteGrid("DATA1\\2.map", 5, 3, [](int x, int) { return static_cast<uint16_t>(x); });
  Write("DATA1/MAPSET.dat", "M: 1 one\nB: ALL ; FILL 3\nM: 3 one\nFP\n");
  auto map = Load(2);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetWidth(), 5);
  // Each cell holds its column number, which tells this grid from the one filled with 7.
  EXPECT_EQ(map->GetCell(4, 2), 4);
  for (auto* side : map->Borders) EXPECT_EQ(side, nullptr);
  EXPECT_EQ(map->StartX, -1);
  EXPECT_EQ(map->StartY, -1);
  EXPECT_EQ(map->StartFacing, 255);
  EXPECT_EQ(map->ViewMode, 0);
  EXPECT_TRUE(PrintedLines().empty());

  // Without the lone grid: the set's message, then the lone loader's.
  CGMap* none = nullptr;
  EXPECT_EQ(LoadCreateMap(&none, 1, 9), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (LoadCreateMapMS): Could not load DATA1\\9.map",
                                                      "ERROR: Could not load DATA1\\9.map"}));
}

TEST_F(MapSet, WithoutAMapSetTheLoneGridIsLoaded) {
  WriteGrid("DATA1\\4.map", 3, 3, Seven);
  // The warning about the missing set is a DBG line, so debug output is turned on to see it.
  gDebugOn = 1;
  CGMap* map = nullptr;
  // The set loader alone gives up with 0; LoadCreateMap below turns to the lone grid and succeeds.
  EXPECT_EQ(LoadCreateMapMS(&map, 1, 4), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"DBG: WARNING: Could not open file: DATA1\\MAPSET.dat"}));
  ASSERT_EQ(LoadCreateMap(&map, 1, 4), 1);
  EXPECT_EQ(map->MapID, 4);
  EXPECT_EQ(map->GetCell(2, 2), 7);
  EXPECT_EQ(map->StartX, -1);
  // This map did not come through the fixture's Load, so the test deletes it, and clears the
  // pointer before using it again.
  delete map;
  map = nullptr;
  ASSERT_EQ(LoadCreateMapSingle(&map, 1, 4), 1);
  delete map;
}

TEST_F(MapSet, BadGridsFailTheLoad) {
  // One byte a cell: the file exists, but map grids need two.
  WriteGrid("DATA1\\bytes.map", 3, 3, Seven, 1);
  MakeDir("secret");
  WriteGrid("secret\\hidden.map", 3, 3, Seven);
  Write("DATA1/MAPSET.dat",
        "M: 1 missing ; 1 1\n"
        "M: 2 bytes\n"
        "M: 3 ..\\..\\secret\\hidden\n");
  struct Case {
    uint16_t number;
    std::vector<std::string> printed;
  };
  // Each case prints two lines, because the lone grid is tried after the set's grid fails, and
  // there is no 1.map, 2.map or 3.map either.
  const Case kCases[] = {
      {1, {"ERROR (LoadCreateMapMS, M): Could not load DATA1\\missing.map", "ERROR: Could not load DATA1\\1.map"}},
      {2, {"ERROR (LoadCreateMapMS, M): Could not load DATA1\\bytes.map", "ERROR: Could not load DATA1\\2.map"}},
      {3,
       {"ERROR (LoadCreateMapMS, M): Could not load DATA1\\..\\..\\secret\\hidden.map",
        "ERROR: Could not load DATA1\\3.map"}},
  };
  for (const Case& c : kCases) {
    // Cleared each round, so a case is compared with its own lines only.
    ClearPrintedLines();
    CGMap* map = nullptr;
    EXPECT_EQ(LoadCreateMap(&map, 1, c.number), 0) << c.number;
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(PrintedLines(), c.printed);
  }
}

TEST_F(MapSet, ASavedGridComesBeforeTheScenarios) {
  WriteGrid("DATA1\\five.map", 3, 3, Seven);
  Write("DATA1/MAPSET.dat", "M: 5 five ; 1 1\n");
  auto map = Load(5);
  ASSERT_NE(map, nullptr);
  // Byte 0 is the low byte of cell (0, 0). Its high byte is 0, so the cell now reads 42.
  map->Grid->data[0] = 42;

  // SaveMap does not make the directory; it reports the path and returns 0.
  EXPECT_EQ(SaveMap(map.get(), 1), 0);  // no save directory yet
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (SaveMap): Could not save map save\\Default1\\5.map"}));
  MakeDir("save/Default1");
  ClearPrintedLines();
  ASSERT_EQ(SaveMap(map.get(), 1), 1);
  EXPECT_TRUE(Exists("save/Default1/5.map"));
  auto again = Load(5);
  ASSERT_NE(again, nullptr);
  // The scenario's grid has 7 here, so 42 can only come from the saved one.
  EXPECT_EQ(again->GetCell(0, 0), 42);
  EXPECT_EQ(again->StartX, 1);  // the rest of the block still applies
  EXPECT_EQ(Load(5)->GetCell(1, 0), 7);

  // A lone grid never comes from the save directory.
  WriteGrid("DATA1\\6.map", 2, 2, Seven);
  WriteGrid("save\\Default1\\6.map", 2, 2, [](int, int) { return uint16_t{9}; });
  // Map 6 is not in the set, so it takes the lone path and gives the scenario's 7, not the saved
  // 9.
  EXPECT_EQ(Load(6)->GetCell(0, 0), 7);

  CGMap empty;
  empty.MapID = 5;
  ClearPrintedLines();
  // A map without a grid is reported under its own number, a null map as number 0.
  EXPECT_EQ(SaveMap(&empty, 1), 0);
  EXPECT_EQ(SaveMap(nullptr, 1), 0);
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR (SaveMap): Could not get map array for map 5",
                                                      "ERROR (SaveMap): Could not get map array for map 0"}));
  char path[64];
  ASSERT_EQ(GetSavedMapPath(path, sizeof(path), 2, 17), 1);
  EXPECT_STREQ(path, "save\\Default2\\17.map");
  // The path needs 21 bytes with its closing zero. With 8 the call fails and leaves an empty
  // string, not a cut path.
  EXPECT_EQ(GetSavedMapPath(path, 8, 2, 17), 0);
  EXPECT_STREQ(path, "");
}

}  // namespace
