// Map change: where each part of a map comes from, the build's order and
// messages, group buffering in memory and on disk, leaving a map, the return
// stack and the start string.
#include <filesystem>
#include <fstream>

#include "data/maps/enc_table.h"
#include "data/maps/object_list_file.h"
#include "display/tile.h"
#include "display/v_tile.h"
#include "framework/lists/vpi_list.h"
#include "world/map_fixture.h"
#include "world/maps/map_buffer.h"

namespace {

namespace fs = std::filesystem;

class MapChange : public MapTest {};

TEST_F(MapChange, EachPartComesFromTheFirstSourceThatHasIt) {
  Grid(1);
  Grid(2);
  // The creature's position tells where its list came from.
  MapData(1, "CLIST: 4\nC: 1 1 1 1\nEND\nLLIST: 2\nL: 1 1 6 1\nEND\nILIST: 2\nI: 1 1 5 5\nEND\n");
  struct Case {
    const char* save;  // save\Default1\map1.dat, or null
    int creatureX;
    int itemX;
  };
  const Case cases[] = {
      {nullptr, 1, 5},
      {"QUORVELDAN1987 DATA V1\nCLIST: 4\nC: 1 1 2 2\nEND\n", 2, 5},  // no item list saved: the scenario's
      {"QUORVELDAN1987 DATA V1\nCLIST: 4\nC: 1 1 3 3\nEND\nILIST: 2\nEND\nLLIST: 2\nL: 1 1 4 4\nEND\n", 3, -1},
  };
  for (const Case& c : cases) {
    // A new game for each row, so that no map kept in memory hides the source under test.
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    // Has to come before the row's file is written, or it would delete it. For the first row it
    // leaves no saved map at all.
    fs::remove_all("save");
    if (c.save) dir.WriteRaw("save/Default1/map1.dat", c.save);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1) << (c.save ? c.save : "");
    ASSERT_NE(Creature(1), nullptr);
    EXPECT_EQ(Creature(1)->X, c.creatureX);
    // The third row saves an item list without entries. That counts as a saved list and replaces
    // the scenario's, so no item is found and -1 is expected.
    auto* item = game->ItemList->GetSize() ? static_cast<CGItem*>(game->ItemList->GetList()[0]) : nullptr;
    EXPECT_EQ(item ? item->X : -1, c.itemX);
    // Locations always come from the scenario.
    auto* door = static_cast<CGLocation*>(game->LocationList->GetList()[0]);
    ASSERT_NE(door, nullptr);
    // The third row's save puts the door at 4, yet 6 from the scenario is expected.
    EXPECT_EQ(door->X, 6);
    // Bit 2 of MapFlags marks a map taken back from memory, which must not happen with a new game.
    EXPECT_EQ(game->MapFlags & 2, 0);
  }
  // A map without a data file gets an empty record and empty lists.
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  EXPECT_EQ(game->MapGameData->Food, -1);
  // With no file to give a size, the list has 256 slots, none of them filled.
  EXPECT_EQ(game->CreatureList->GetSize(), 256);
  EXPECT_EQ(game->CreatureList->GetCount(), 0);
}

TEST_F(MapChange, TheBuildPlacesObjectsInOrderWithTheirTiles) {
  Grid(1);
  MapData(1,
          "CLIST: 4\nC: 1 1 2 2\nEND\nLLIST: 2\nL: 1 1 2 2\nEND\nVLIST: 2\nV: 1 1 4 4 3\nEND\n"
          "ILIST: 2\nI: 1 1 2 2\nI: 2 1 3 3\nEND\n");
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  // Locations first, then items, vehicles and creatures: the creature ends on top.
  std::vector<uint16_t> kinds;
  // Walks one cell's stack from the top down. Entries are linked by index, and index 0 ends the
  // chain.
  for (uint16_t i = game->QMap->GetTopIndex(2, 2); i; i = game->QMap->GetEntry(i, 0, 0)->Next)
    kinds.push_back(game->QMap->GetEntry(i, 0, 0)->Kind);
  EXPECT_EQ(kinds, (std::vector<uint16_t>{kQMCreature, kQMItem, kQMLocation}));
  EXPECT_EQ(OverlayAt(2, 2), kCreatureTile);
  EXPECT_EQ(OverlayAt(3, 3), kItemTile);
  EXPECT_EQ(OverlayAt(4, 4), kVehicleTile);
  EXPECT_EQ(OverlayAt(1, 1), 0);
  // The creature took its hit points and the attack on the party from its definition.
  EXPECT_EQ(Creature(1)->CurHP, 4);
  EXPECT_EQ(Creature(1)->TargetFlags & 0x02, 0x02);
  EXPECT_EQ(game->MapGameData->Flags & CMapGameData::kInitDone, CMapGameData::kInitDone);
  // Removing the location at the bottom leaves the overlay as it is.
  EXPECT_EQ(game->RemoveObjectFromMap(2, 2, kQMLocation, 1), 1);
  EXPECT_EQ(OverlayAt(2, 2), kCreatureTile);
  // Takes the creature off the top, so the overlay has to change to the item below it.
  EXPECT_EQ(game->RemoveTopObjectAt(2, 2), 1);
  EXPECT_EQ(OverlayAt(2, 2), kItemTile);
  // Starts at a value the call does not produce, so reading 1 afterwards proves that it was
  // written.
  uint8_t empty = 9;
  uint16_t terrain = 0;
  EXPECT_EQ(game->CheckObjectBlocks(&empty, 1, 1, 4, 1, &terrain), 0);
  EXPECT_EQ(empty, 1);
  // The location and the creature are gone from this cell, but the item is left, and for this move
  // type it is enough to block.
  EXPECT_EQ(game->CheckObjectBlocks(&empty, 2, 2, 4, 0, &terrain), 1);  // move type 4: any object
  EXPECT_EQ(empty, 0);
}

TEST_F(MapChange, BuildFailuresPrintTheirMessage) {
  Grid(1);
  // An impossible number of entry slots makes the quality map fail, which is the only step here
  // that is meant to go wrong.
  game->QMapEntrySlots = -1;
  EXPECT_EQ(game->ChangeMap(1, -1, -1, 1), 0);
  EXPECT_TRUE(Printed("ERROR: Could not create quality map"));
  // A stack-order file that cannot be used only warns.
  game->QMapEntrySlots = 256;
  MapData(1, "CLIST: 2\nC: 1 1 1 1\nEND\n");
  dir.WriteRaw("save/Default1/qmstack1.dat", "STACK: 5 5\nE: 1 1 0\n");
  ClearPrintedLines();
  // The failed build left the old game half filled, so the next case starts with a new one.
  game = std::make_unique<CGame>();
  ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
  EXPECT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  EXPECT_TRUE(Printed("ERROR (LoadQMapStackOrder): Load of stack order save file failed"));
  EXPECT_TRUE(Printed("WARNING: Could not load stack order"));
  // After a failed build the missing parts count as empty when the map is saved.
  game = std::make_unique<CGame>();
  ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
  game->QMapEntrySlots = -1;
  EXPECT_EQ(game->ChangeMap(1, -1, -1, 1), 0);
  // The save directory exists because qmstack1.dat was written into it above. Without that
  // directory a save fails.
  EXPECT_EQ(game->SaveCurrentMap(), 1);
  EXPECT_EQ(game->SaveQMapStackOrder(), 1);
}

TEST_F(MapChange, AnObjectWhoseTileIsClearShowsNothingInEitherView) {
  Grid(1);
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  // Marks the item tile clear in the overhead set. The first-person list below does the same for
  // its own item tile and leaves the creature tile visible, so each view has one clear tile and
  // one shown.
  game->OHTileSet->GetExact(kItemTile)->blocking = kTileClear;
  CVPIList vtiles;
  ASSERT_EQ(vtiles.Init(4, 0), 1);
  auto* clear = new CVTile;
  clear->viewCode = kVTClear;
  auto* shown = new CVTile;
  ASSERT_EQ(vtiles.Add(kItemTile, clear), 1);
  ASSERT_EQ(vtiles.Add(kCreatureTile, shown), 1);
  CVPIList* kept = game->FPTileSet;
  game->FPTileSet = &vtiles;
  struct Case {
    uint8_t mode;
    uint16_t oh, fp, visible;
  };
  // Mode 1 tests and returns the overhead tile, mode 2 the first-person one. The other view's tile
  // has no influence. ID 300 is in neither set and is returned as it is, so an unknown tile counts
  // as visible.
  const Case cases[] = {
      {1, kItemTile, kCreatureTile, 0}, {1, kCreatureTile, kItemTile, kCreatureTile}, {1, 300, kItemTile, 300},
      {2, kCreatureTile, kItemTile, 0}, {2, kItemTile, kCreatureTile, kCreatureTile}, {2, kItemTile, 300, 300},
  };
  const uint8_t mode = game->DisplayMode;
  for (const Case& c : cases) {
    game->DisplayMode = c.mode;
    EXPECT_EQ(game->GetVisibleObjTile(c.oh, c.fp), c.visible) << int(c.mode) << " " << c.oh << " " << c.fp;
  }
  game->DisplayMode = mode;
  // The local list ends with this test while the game lives until TearDown, so the game must get
  // its own list back here.
  game->FPTileSet = kept;
  delete clear;
  delete shown;
}

TEST_F(MapChange, SavingTheMapKeepsItsEncounterCountTurnAndWind) {
  Grid(1);
  MapData(1, "WIND: 3\n");
  game->WindSetting = 1;
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  game->EncTable = new CGEncTable;
  ASSERT_EQ(game->EncTable->Init(2), 1);
  game->EncTable->Cap = 9;
  game->EncTable->CurrentCount = 4;
  // These values are set after the map was entered, and the wind differs from the 3 in its file,
  // so the saved text can only come from the running game.
  game->CreatureTurnIndex = 7;
  game->Wind = 5;
  // SaveCurrentMap needs this directory to be there.
  fs::create_directories("save/Default1");
  ASSERT_EQ(game->SaveCurrentMap(), 1);
  std::ifstream in("save/Default1/map1.dat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ENCCOUNT: 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CRTURN: 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("WIND: 5\n"), std::string::npos) << text;
}

TEST_F(MapChange, AGroupKeepsItsMapsInMemoryAndAnotherGroupDiscardsThem) {
  for (uint16_t m = 1; m <= 4; ++m) Grid(m);
  MapData(1, "GROUP: 5\nMBUFFER: 1\nCLIST: 2\nC: 1 1 1 1\nEND\n");
  MapData(2, "GROUP: 5\nMBUFFER: 1\n");
  MapData(3, "GROUP: 6\n");
  MapData(4, "MBUFFER: 1\nCLIST: 2\nC: 1 1 1 1\nEND\n");  // no group: never buffered
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  Creature(1)->X = 4;  // a change that only memory keeps
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  EXPECT_TRUE(Buffered(1));
  // Map 1 comes back from memory: no file is read.
  fs::remove("DATA1/map1.dat");
  fs::remove("DATA1/1.map");
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  // This bit shows that the map came back from memory.
  EXPECT_EQ(game->MapFlags & 2, 2);
  EXPECT_EQ(Creature(1)->X, 4);
  // Entering a buffered map takes its record out of the buffer, while the map just left goes in. A
  // map is therefore either current or buffered, not both.
  EXPECT_FALSE(Buffered(1));
  EXPECT_TRUE(Buffered(2));
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  EXPECT_EQ(game->MapFlags & 2, 2);
  // Map 3 is of group 6: the memory of group 5 goes.
  ASSERT_EQ(game->ChangeMap(3, -1, -1, 1), 1);
  EXPECT_EQ(game->MapFlags & 2, 0);
  EXPECT_FALSE(Buffered(1));
  EXPECT_FALSE(Buffered(2));
  EXPECT_EQ(game->BufferGroup, 6);
  // GROUP 0 buffers nothing: map 4 is built from its files again.
  ASSERT_EQ(game->ChangeMap(4, -1, -1, 1), 1);
  // The same change as before, but on a map without a group. It is lost, and the creature is back
  // at 1 from the file.
  Creature(1)->X = 4;
  ASSERT_EQ(game->ChangeMap(3, -1, -1, 1), 1);
  EXPECT_FALSE(Buffered(4));
  ASSERT_EQ(game->ChangeMap(4, -1, -1, 1), 1);
  EXPECT_EQ(game->MapFlags & 2, 0);
  EXPECT_EQ(Creature(1)->X, 1);
}

TEST_F(MapChange, FileBufferedMapsFillAndReadBackTheGroupDirectory) {
  for (uint16_t m = 1; m <= 3; ++m) Grid(m);
  MapData(1, "GROUP: 3\nFBUFFER: 1\nCLIST: 2\nC: 1 1 1 1\nEND\n");
  MapData(2, "GROUP: 3\nFBUFFER: 1\n");
  // A leftover file from an earlier visit. If it survived, old map data could be read back as part
  // of the new visit.
  dir.WriteRaw("save/Buffer3/stale.dat", "left from before");
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  // Entering the group made its directory anew.
  EXPECT_TRUE(fs::is_directory("save/Buffer3"));
  EXPECT_FALSE(fs::exists("save/Buffer3/stale.dat"));
  Creature(1)->X = 6;
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  // Leaving map 1 wrote it to the group's directory. The creature's 6 afterwards comes from that
  // file, since the scenario still says 1.
  ASSERT_TRUE(fs::exists("save/Buffer3/map1.dat"));
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  EXPECT_EQ(Creature(1)->X, 6);
  // Leaving the group deletes the directory.
  MapData(3, "GROUP: 4\n");
  ASSERT_EQ(game->ChangeMap(3, -1, -1, 1), 1);
  EXPECT_FALSE(fs::exists("save/Buffer3"));
}

TEST_F(MapChange, AFileBufferedMapEnteredFromAMapWithoutItStillKeepsItsLists) {
  Grid(1);
  Grid(2);
  MapData(1, "GROUP: 3\n");
  MapData(2, "GROUP: 3\nFBUFFER: 1\nCLIST: 2\nC: 1 1 1 1\nEND\n");
  // The group is entered through a map that does not use file buffering. Leaving map 2 must still
  // find a place to write to, or the creature would be back at 1 instead of 7.
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  Creature(1)->X = 7;
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  EXPECT_FALSE(Printed("ERROR: Failed to buffer map"));
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  EXPECT_EQ(Creature(1)->X, 7);
}

TEST_F(MapChange, LeavingAMapSavesOrBuffersByItsRules) {
  struct Case {
    int useCBuffering, cBuffering, save, force;
    bool saved, buffered;
  };
  // With SAVE 0 no file is written, not even when forced. USECBUFFERING 0 saves and buffers
  // regardless of GroupBuffered. Under 1 and 2 a set GroupBuffered holds back the save, unless it
  // is forced as in the row 1, 1, 1, 1. Without GroupBuffered, 1 does not buffer and 2 does.
  const Case cases[] = {
      {0, 0, 0, 0, false, true}, {0, 0, 1, 0, true, true},   {0, 1, 1, 0, true, true},  {0, 0, 1, 1, true, true},
      {1, 0, 1, 0, true, false}, {1, 0, 0, 0, false, false}, {2, 0, 1, 0, true, true},  {1, 1, 1, 0, false, true},
      {2, 1, 1, 0, false, true}, {1, 1, 1, 1, true, true},   {0, 0, 0, 1, false, true},
  };
  Grid(1);
  for (const Case& c : cases) {
    MapData(1, "GROUP: 2\nMBUFFER: 1\nSAVE: " + std::to_string(c.save) +
                   "\nUSECBUFFERING: " + std::to_string(c.useCBuffering) + "\n");
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    fs::remove_all("save");
    // The directory must exist before the map is left, otherwise each row that saves would fail.
    // The last check removes it for just that reason.
    fs::create_directories("save/Default1");
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    // Set by hand once the map is entered, so the row's value is the one LeaveMap sees.
    game->GroupBuffered = static_cast<uint8_t>(c.cBuffering);
    ASSERT_EQ(game->LeaveMap(static_cast<uint8_t>(c.force)), 1);
    const std::string what = std::to_string(c.useCBuffering) + std::to_string(c.cBuffering) + std::to_string(c.save) +
                             std::to_string(c.force);
    EXPECT_EQ(fs::exists("save/Default1/map1.dat"), c.saved) << what;
    EXPECT_EQ(Buffered(1), c.buffered) << what;
  }
  // A save that fails stops the leaving.
  fs::remove_all("save");
  MapData(1, "SAVE: 1\n");
  game = std::make_unique<CGame>();
  ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  EXPECT_EQ(game->LeaveMap(0), 0);
  EXPECT_TRUE(Printed("ERROR: Failed to save game"));
}

TEST_F(MapChange, ChangingToTheCurrentMapOnlyMovesTheParty) {
  Grid(1);
  Grid(2);
  MapData(1, "STARTSCRIPT: 7\nEXITSCRIPT: 8\n");
  MapData(2, "STARTSCRIPT: 9\n");
  for (int id : {7, 8, 9}) {
    dir.Write("script" + std::to_string(id) + ".dat", "SCRIPT: 1\n10 M \"script " + std::to_string(id) + "\"\nEND\n");
  }
  // The scripts that ran, in order.
  auto scripts = [] {
    std::vector<std::string> ran;
    for (const std::string& line : PrintedLines())
      if (line.rfind("script ", 0) == 0) ran.push_back(line);
    // Clearing here means that each call reports only the scripts run since the one before.
    ClearPrintedLines();
    return ran;
  };
  ClearPrintedLines();
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  EXPECT_EQ(scripts(), (std::vector<std::string>{"script 7"}));
  EXPECT_EQ(game->MapEntryMode, 3);
  ASSERT_EQ(game->ChangeMap(1, 3, 2, 1), 1);
  // Neither the exit script nor the start script runs when the target is the map the party is
  // already on.
  EXPECT_TRUE(scripts().empty());
  EXPECT_EQ(game->PartyX, 3);
  EXPECT_EQ(game->PartyY, 2);
  ASSERT_EQ(game->ChangeMap(2, 5, -1, 1), 1);
  // The exit script of the old map runs before the start script of the new one.
  EXPECT_EQ(scripts(), (std::vector<std::string>{"script 8", "script 9"}));
  // The two coordinates are handled apart: 5 is taken as given, and only the -1 falls back to the
  // start of the map.
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->PartyY, 0);  // the map's start
  EXPECT_EQ(game->RedrawPending, 1);
}

TEST_F(MapChange, TheReturnStackHoldsThreeSlots) {
  // Starts at 9 so that the 0 below must have been written by the call on an empty stack.
  uint16_t map = 9;
  int16_t x = 0, y = 0;
  game->GetReturnMap(&map, &x, &y);
  EXPECT_EQ(map, 0);
  for (uint16_t m = 1; m <= 4; ++m) game->PushReturnMap(m, static_cast<int16_t>(m * 10), static_cast<int16_t>(m));
  EXPECT_EQ(game->ExitMap1.Map, 1);
  EXPECT_EQ(game->ExitMap2.Map, 2);
  EXPECT_EQ(game->ExitMap3.Map, 4);  // the fourth push replaced slot 3
  game->GetReturnMap(&map, &x, &y);
  EXPECT_EQ(map, 4);
  EXPECT_EQ(x, 40);
  // The third push was overwritten by the fourth, so popping 4 uncovers 2, then 1, then an empty
  // stack. Map 3 does not come back.
  const uint16_t tops[] = {2, 1, 0};
  for (uint16_t top : tops) {
    game->PopReturnMap();
    // The coordinates are optional: null may be passed for both when only the map is wanted.
    game->GetReturnMap(&map, nullptr, nullptr);
    EXPECT_EQ(map, top);
  }
  EXPECT_EQ(game->ExitMap1.Map, 0);
}

TEST_F(MapChange, TheStartStringRemovesCreaturesFromItsSide) {
  Grid(1);
  // The IDs 1, 3 and 5 leave gaps in the six slots, so removal has to cope with empty slots
  // between creatures. Creature 3 shares its cell with an item.
  MapData(1, "CLIST: 6\nC: 1 1 1 1\nC: 3 1 2 2\nC: 5 1 3 3\nEND\nILIST: 2\nI: 1 1 2 2\nEND\n");
  struct Case {
    const char* text;
    int8_t side;
    int result;
    int left;  // creatures still in the list
    const char* message;
  };
  // Letters limit the command after them to a side: the rows match E with 1, S with 2, W with 3
  // and O with -1. CRA removes all creatures if one of the letters matches, so "N E CRA" works for
  // side 1. "W TD 4" from side 1 is skipped and still succeeds.
  const Case cases[] = {
      {"W CRA", 1, 1, 3, nullptr},
      {"W CRA", 3, 1, 0, nullptr},
      {"S CRA", 2, 1, 0, nullptr},
      {"S CRA", 3, 1, 3, nullptr},
      {"N E CRA", 1, 1, 0, nullptr},
      {"O CRA", -1, 1, 0, nullptr},
      {"X", 3, 0, 3, "ERROR (ProcessMapStartString): Invalid option: X"},
      {"TD", 3, 0, 3, "ERROR (ProcessMapStartString TD): Missing param"},
      {"W TD 4", 1, 1, 3, nullptr},
      {"", 0, 1, 3, nullptr},
  };
  for (const Case& c : cases) {
    // Each case needs all three creatures back, so the game and the map are built again.
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    ClearPrintedLines();
    EXPECT_EQ(game->ProcessMapStartString(c.text, c.side), c.result) << c.text;
    EXPECT_EQ(game->CreatureList->GetCount(), c.left) << c.text;
    if (c.message) {
      EXPECT_TRUE(Printed(c.message)) << c.text;
    }
    // When every creature is gone, cell (1, 1) must be empty, while cell (2, 2) keeps the item
    // that lay under creature 3.
    if (c.left == 0) {
      // Only the creatures' own entries left their cells.
      EXPECT_EQ(game->QMap->GetTop(1, 1, 0), nullptr);
      ASSERT_NE(game->QMap->GetTop(2, 2, 0), nullptr);
      EXPECT_EQ(game->QMap->GetTop(2, 2, 0)->Kind, kQMItem);
      EXPECT_EQ(OverlayAt(2, 2), kItemTile);
    }
  }
  // A slot emptied by a creature gone earlier does not stop the removal.
  game = std::make_unique<CGame>();
  ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  // Empties slot 1 but does not shorten the list, so the removal below meets a null entry before
  // creatures 3 and 5.
  ASSERT_EQ(game->RemoveCreature(Creature(1)), 1);
  ASSERT_EQ(game->CreatureList->GetCount(), 2);
  EXPECT_EQ(game->ProcessMapStartString("W CRA", 3), 1);
  EXPECT_EQ(game->CreatureList->GetCount(), 0);
  // A long word must appear whole in the message, not cut to a fixed length.
  std::string longToken(64, 'A');
  EXPECT_EQ(game->ProcessMapStartString(longToken.c_str(), 0), 0);
  EXPECT_TRUE(Printed("ERROR (ProcessMapStartString): Invalid option: " + longToken));
}

TEST_F(MapChange, ThreeHundredBufferedMapsAllComeBack) {
  // The maps are built by hand without ChangeMap, so the buffer's group has to be set to match the
  // group of the records.
  game->BufferGroup = 1;
  for (uint16_t m = 1; m <= 300; ++m) {
    // A new map and record for each pass, since the buffer keeps the map it is given. With 300 of
    // them the IDs also go past 255.
    game->MapObject = new CGMap;
    game->MapObject->MapID = m;
    game->MapGameData = new CMapGameData;
    game->MapGameData->MBuffer = 1;
    game->MapGameData->Group = 1;
    ASSERT_EQ(game->BufferMap(), 1) << m;
  }
  for (uint16_t m = 1; m <= 300; ++m) {
    auto* b = static_cast<CMapBuffer*>(game->MapBuffers->GetByID(m));
    ASSERT_NE(b, nullptr) << m;
    EXPECT_EQ(b->Map->MapID, m);
  }
  // A map buffered again replaces its own record.
  game->MapObject = new CGMap;
  game->MapObject->MapID = 7;
  game->MapGameData = new CMapGameData;
  game->MapGameData->MBuffer = 1;
  ASSERT_EQ(game->BufferMap(), 1);
  int count = 0;
  // An emptied slot may still carry an ID, so only slots that hold a record are counted.
  for (int32_t pos = 0; pos < game->MapBuffers->GetSize(); ++pos)
    if (game->MapBuffers->Get(pos) && game->MapBuffers->GetID(pos) == 7) ++count;
  EXPECT_EQ(count, 1);
}

}  // namespace
