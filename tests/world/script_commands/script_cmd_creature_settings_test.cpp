// The scripts' settings of creatures and items: SetCreature, SetMapCreatures,
// SetItem and Anger, run through scripts on a small map.
#include "data/characters/pc_object.h"
#include "data/items/inventory.h"
#include "data/maps/object_list_file.h"
#include "script/script_object_slot.h"
#include "world/object_script_fixture.h"

namespace {

using Stack = std::vector<std::pair<int, int>>;

// Adds no members or setup; it only gives these tests a suite name separate from the other users
// of the fixture.
class SettingCommands : public ObjectScriptTest {};

// Runs SetCreature one line at a time and reads the creature's fields directly, first for the
// numeric options, then for the flag and mode words, and last for the lines that must fail.
TEST_F(SettingCommands, SetCreatureAppliesItsOptionsInOrder) {
  struct Case {
    const char* options;
    uint8_t delay;  // from 3
    int16_t hp;     // from 10
  };
  // A leading + adds to the present value and MIN sets a floor: 3 + 2 = 5 is left alone by MIN4
  // but raised by MIN9. The two fields overflow differently: the delay 3 + 254 = 257 wraps to 1,
  // while hit points 10 + 40000 stop at 32767. Without the +, -3 is a plain value, and 70000 -
  // 65536 gives 4464.
  const Case cases[] = {
      {"-DELAY +2", 5, 10},
      {"-DELAY +2 -DELAY MIN4", 5, 10},
      {"-DELAY +2 -DELAY MIN9", 9, 10},
      {"-DELAY 1", 1, 10},
      {"-DELAY +254", 1, 10},  // 8 bits, wrapping
      {"-DELAY MIN255", 255, 10},
      {"-HP +-3", 3, 7},
      {"-HP -3", 3, -3},
      {"-HP +40000", 3, 32767},  // saturated, not wrapped
      {"-HP +-40000", 3, -32768},
      {"-HP 70000", 3, 4464},  // a plain value keeps its low 16 bits
  };
  for (const Case& c : cases) {
    Enter();
    // Both fields are set again for each row, because the relative options would otherwise build
    // on the row before.
    Creature(1)->Delay = 3;
    Creature(1)->CurHP = 10;
    EXPECT_EQ(Run1(std::string("SetCreature 1 ") + c.options), 1) << c.options;
    EXPECT_EQ(Creature(1)->Delay, c.delay) << c.options;
    EXPECT_EQ(Creature(1)->CurHP, c.hp) << c.options;
  }

  Enter();
  CGCreature* rat = Creature(1);
  // One line carries four options, and each must leave the others' fields alone. The group is kept
  // in 8 bits, so 260 becomes 260 - 256 = 4. FOLLOW is stored as mode 4.
  EXPECT_EQ(Run1("SetCreature 1 -BEHAVIOR FOLLOW -GROUP 260 -TGROUP 7 -MET"), 1);
  EXPECT_EQ(rat->AIMode, 4);
  EXPECT_EQ(rat->GroupID, 4);
  EXPECT_EQ(rat->TargetGroup, 7);
  EXPECT_TRUE(rat->CrFlags2 & CGCreature::kMet);
  struct Target {
    const char* word;
    uint8_t from, to;   // TargetFlags but the own-marks bit
    uint16_t encGroup;  // from 4
  };
  // Bit 0x02 marks the party as a target and 0x08 the party's enemies. The first four words each
  // change one bit and keep the other: PCENEMIES turns 0x02 into 0x0A. SETALLY and SETENEMY swap
  // the two, and SETENEMY also raises the encounter group from 4 to 5.
  const Target targets[] = {
      {"PC", 0x00, 0x02, 4},           {"NOTPC", 0x0A, 0x08, 4},   {"PCENEMIES", 0x02, 0x0A, 4},
      {"NOTPCENEMIES", 0x0A, 0x02, 4}, {"SETALLY", 0x02, 0x08, 4}, {"SETENEMY", 0x08, 0x02, 5},
  };
  // No start value has bit 0x01, so finding it in the result shows that the command itself set it,
  // even for the words that take a target away.
  for (const Target& t : targets) {
    rat->TargetFlags = t.from;
    game->EncGroup = 4;
    EXPECT_EQ(Run1(std::string("SetCreature 1 -TARGET ") + t.word), 1) << t.word;
    EXPECT_EQ(rat->TargetFlags, t.to | 0x01) << t.word;
    EXPECT_EQ(game->EncGroup, t.encGroup) << t.word;
  }
  // An encounter group of 0 is left at 0 by SETENEMY; only the count of 4 in the table above went
  // up.
  game->EncGroup = 0;
  EXPECT_EQ(Run1("SetCreature 1 -TARGET SETENEMY"), 1);
  EXPECT_EQ(game->EncGroup, 0);
  // 0 is the script's creature.
  game->ScriptTarget = Creature(2);
  EXPECT_EQ(Run1("SetCreature 0 -BEHAVIOR WANDER"), 1);
  EXPECT_EQ(Creature(2)->AIMode, 5);
  // Cleared again because the first error row below needs creature 0 to find nothing.
  game->ScriptTarget = nullptr;

  struct Error {
    const char* line;
    const char* printed;
  };
  // A bad or missing value is reported with the option's name after the command's, but an unknown
  // option or a line without options is reported under the command alone. Value words are case
  // sensitive: static is refused here, while STATIC is accepted further down.
  const Error errors[] = {
      {"SetCreature 0 -MET", "SCRIPT ERROR (SetCreature): Could not get creature 0"},
      {"SetCreature 5 -MET", "SCRIPT ERROR (SetCreature): Could not get creature 5"},
      {"SetCreature 1", "SCRIPT ERROR (SetCreature): Argument underrun"},
      {"SetCreature 1 -BEHAVIOR", "SCRIPT ERROR (SetCreature -BEHAVIOR): Argument underrun"},
      {"SetCreature 1 -BEHAVIOR static", "SCRIPT ERROR (SetCreature -BEHAVIOR): Invalid value: static"},
      {"SetCreature 1 -TARGET FRIEND", "SCRIPT ERROR (SetCreature -TARGET): Invalid value: FRIEND"},
      {"SetCreature 1 -DELAY", "SCRIPT ERROR (SetCreature -DELAY): Argument underrun"},
      {"SetCreature 1 -HP", "SCRIPT ERROR (SetCreature -HP): Argument underrun"},
      {"SetCreature 1 -GROUP", "SCRIPT ERROR (SetCreature -GROUP): Argument underrun"},
      {"SetCreature 1 -TGROUP", "SCRIPT ERROR (SetCreature -TGROUP): Argument underrun"},
      {"SetCreature 1 -SLEEP", "SCRIPT ERROR (SetCreature): Invalid option: -SLEEP"},
  };
  // The whole output is compared, so an extra line or one left over from the row before also fails
  // the row.
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.line;
  }
  // What came before a failing option stays.
  EXPECT_EQ(Run1("SetCreature 1 -BEHAVIOR STATIC -FOO"), 0);
  EXPECT_EQ(rat->AIMode, 2);
}

TEST_F(SettingCommands, AnEnemyMadeByAScriptIsStillOneAfterSaveAndLoad) {
  Enter();
  ASSERT_EQ(Run1("SetCreature 2 -TARGET SETENEMY -BEHAVIOR ATTACK"), 1);
  ASSERT_EQ(game->SaveCurrentMapFile("saved.dat"), 1);
  CVPList* creatures = nullptr;
  // The saved file is read into a list of its own, so the checks below look at what was written
  // and not at the creature still live in the game.
  ASSERT_EQ(LoadObjectList(&creatures, 'C', "saved.dat"), 1);
  auto* villager = At<CGCreature>(creatures, 2);
  ASSERT_NE(villager, nullptr);
  // The mask 0x0B keeps bits 0x01, 0x02 and 0x08. The result 0x03 means that the creature has its
  // own marks, targets the party and does not target the party's enemies.
  EXPECT_EQ(villager->TargetFlags & 0x0B, 0x03);
  EXPECT_EQ(villager->AIMode, 8);
  // The loaded list is not the game's, so the test has to free it.
  FreeCreatureList(creatures);
}

// Uses RESETPOS, which puts a creature back on its anchor, as a probe for which cells an area
// covers: whoever has moved was inside it.
TEST_F(SettingCommands, SetMapCreaturesAreas) {
  // Creatures 1 to 4 on the diagonal, each anchored two cells to the right.
  const std::string lists = "CLIST: 4\nC: 1 2 0 0\nC: 2 2 1 1\nC: 3 2 2 2\nC: 4 2 3 3\nEND\n";
  struct Area {
    const char* area;
    std::vector<int> moved;
  };
  // A start column alone is the whole column; a start cell and an end
  // column keep to the start's row; a target start runs to the map's end.
  const Area areas[] = {
      {"", {1, 2, 3, 4}}, {" 2 2", {3}},       {" 1", {2}},        {" 0 0 1 1", {1, 2}},
      {" 1 1 3", {2}},    {" TARGET", {3, 4}}, {" TARGET 2", {3}}, {" 0 0 TARGET", {1, 2}},
  };
  for (const Area& a : areas) {
    // The map is entered afresh for each area, so that creatures moved by one row start on the
    // diagonal again in the next.
    Enter(lists);
    for (int id = 1; id <= 4; ++id) {
      // The anchors are (2, 0), (3, 1), (4, 2) and (5, 3). All lie on the map and none is another
      // creature's cell, so no move can be blocked.
      Creature(id)->AnchorX = static_cast<int16_t>(Creature(id)->X + 2);
      Creature(id)->AnchorY = Creature(id)->Y;
    }
    // The target cell is (2, 1), which holds no creature. " TARGET 2" therefore finds creature 3
    // at (2, 2) only because its rows run on below the target's, and " 0 0 TARGET" ends at this
    // cell, taking in 1 and 2.
    game->ScriptObjectX = 2;
    game->ScriptObjectY = 1;
    EXPECT_EQ(Run1(std::string("SetMapCreatures RESETPOS") + a.area), 1) << a.area;
    std::vector<int> moved;
    for (int id = 1; id <= 4; ++id)
      if (Creature(id)->X == Creature(id)->AnchorX) moved.push_back(id);
    EXPECT_EQ(moved, a.moved) << a.area;
    for (int id : moved) {
      // A moved creature must also be in the new cell's stack and drawn there, since its
      // coordinates, the stack and the overlay are separate records that have to agree.
      EXPECT_EQ(Cell(Creature(id)->X, Creature(id)->Y), (Stack{{1, id}})) << a.area;
      EXPECT_EQ(OverlayAt(Creature(id)->X, Creature(id)->Y), kCreatureTile) << a.area;
    }
    EXPECT_EQ(game->RedrawPending, moved.empty() ? 0 : 1) << a.area;
  }

  Enter(lists);
  struct Error {
    const char* args;
    const char* printed;
  };
  // The map is 8 wide and 6 high, so 8 and 6 are the first values out of range. An end may equal
  // its start but not lie before it, and SHIFTPOS needs two offsets before any area.
  const Error errors[] = {
      {"RESETPOS 8", "SCRIPT ERROR (SetMapCreatures): Start X 8 out of range (width 8)"},
      {"RESETPOS -1", "SCRIPT ERROR (SetMapCreatures): Start X -1 out of range (width 8)"},
      {"RESETPOS 0 6", "SCRIPT ERROR (SetMapCreatures): Start Y 6 out of range (height 6)"},
      {"RESETPOS 0 0 8", "SCRIPT ERROR (SetMapCreatures): End X 8 out of range (width 8)"},
      {"RESETPOS 0 0 1 6", "SCRIPT ERROR (SetMapCreatures): End Y 6 out of range (height 6)"},
      {"RESETPOS 3 0 2", "SCRIPT ERROR (SetMapCreatures): End X 2 less than start X 3"},
      {"RESETPOS 0 3 2 2", "SCRIPT ERROR (SetMapCreatures): End Y 2 less than start Y 3"},
      {"SHIFTPOS 1", "SCRIPT ERROR (SetMapCreatures): Argument underrun"},
      {"", "SCRIPT ERROR (SetMapCreatures): Argument underrun"},
      {"RESET", "SCRIPT ERROR (SetMapCreatures): Invalid option: RESET"},
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(std::string("SetMapCreatures ") + e.args), 0) << e.args;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.args;
    EXPECT_EQ(Creature(1)->X, 0) << e.args;  // nothing handled
  }
  // A target off the map visits only the map's cells.
  game->ScriptObjectX = -5;
  game->ScriptObjectY = -5;
  EXPECT_EQ(Run1("SetMapCreatures BEHAVIOR-WANDER TARGET"), 1);
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(Creature(id)->AIMode, 5) << id;
  // The area includes its end cell (1, 1), so creature 2 changes, while creature 3 at (2, 2) keeps
  // the mode from the run before.
  EXPECT_EQ(Run1("SetMapCreatures BEHAVIOR-STATIC 0 0 1 1"), 1);
  EXPECT_EQ(Creature(2)->AIMode, 2);
  EXPECT_EQ(Creature(3)->AIMode, 5);
}

TEST_F(SettingCommands, ShiftPosMovesEachCreatureOnceInScanOrderAndOnlyOntoAFreeCell) {
  // A row of three at 1..3 on row 2, one below it at 1 3, an item at 5 2.
  Enter("CLIST: 6\nC: 1 2 1 2\nC: 2 2 2 2\nC: 3 2 3 2\nC: 4 2 1 3\nC: 5 2 7 0\nEND\nILIST: 2\nI: 1 1 5 2\nEND\n");
  EXPECT_EQ(Run1("SetMapCreatures SHIFTPOS 1 0"), 1);
  // Row by row, left to right: 1 and 2 meet the creature east of them, which
  // the scan has yet to move, and stay; 3 moves once; one at the edge stays.
  EXPECT_EQ(Creature(1)->X, 1);
  EXPECT_EQ(Creature(2)->X, 2);
  // The scan goes on to column 4 and meets creature 3 again there. Without a record of who has
  // moved, it would be shifted a second time.
  EXPECT_EQ(Creature(3)->X, 4);
  EXPECT_EQ(Creature(4)->X, 2);
  EXPECT_EQ(Creature(5)->X, 7);
  EXPECT_TRUE(Cell(3, 2).empty());
  EXPECT_EQ(OverlayAt(3, 2), 0);
  EXPECT_EQ(Cell(4, 2), (Stack{{1, 3}}));
  // Onto the item: on top of it.
  EXPECT_EQ(Run1("SetMapCreatures SHIFTPOS 1 0 4 2"), 1);
  // The first entry of a stack is the top one: creature 3 now lies over item 1.
  EXPECT_EQ(Cell(5, 2), (Stack{{1, 3}, {4, 1}}));
  // Onto a creature: stays.
  EXPECT_EQ(Run1("SetMapCreatures SHIFTPOS 0 -1 2 3"), 1);
  EXPECT_EQ(Creature(4)->Y, 3);  // 2 2 holds creature 2
  // To the left the scan meets the leading creature first: the row moves.
  EXPECT_EQ(Run1("SetMapCreatures SHIFTPOS -1 0"), 1);
  // Positions carry over from the shifts above: 1 and 2 go from columns 1 and 2 to 0 and 1, and 3
  // steps off the item from 5 to 4.
  EXPECT_EQ(Creature(1)->X, 0);
  EXPECT_EQ(Creature(2)->X, 1);
  EXPECT_EQ(Creature(3)->X, 4);
  EXPECT_EQ(Creature(4)->X, 1);
  EXPECT_EQ(Creature(5)->X, 6);
  // Downwards likewise: the lower of two in a column moves, the upper stays.
  Enter("CLIST: 3\nC: 1 2 3 1\nC: 2 2 3 2\nEND\n");
  EXPECT_EQ(Run1("SetMapCreatures SHIFTPOS 0 1"), 1);
  EXPECT_EQ(Creature(1)->Y, 1);
  EXPECT_EQ(Creature(2)->Y, 3);
}

TEST_F(SettingCommands, SetItemSetsChargesAndQuantityOfTheTargetOrAHeldItem) {
  Enter();
  // The definition's charges exceed what the item's field can hold, so MAX has to stop at 32767. A
  // negative quantity likewise stops at 0.
  ItemDef(1)->Charges = 40000;
  game->ScriptObject.Set(ScriptObjectKind::Item, Item(1));
  EXPECT_EQ(Run1("SetItem TARGET -CHARGES MAX -QUANTITY -5"), 1);
  EXPECT_EQ(Item(1)->CurCharges, 32767);
  EXPECT_EQ(Item(1)->Quantity, 0);
  EXPECT_EQ(Run1("SetItem TARGET -CHARGES 12 -QUANTITY 9"), 1);
  EXPECT_EQ(Item(1)->CurCharges, 12);
  EXPECT_EQ(Item(1)->Quantity, 9);
  // Emptied so that the TARGET row among the errors below has no item to find.
  game->ScriptObject.Clear();

  // The active character's torches: the weight follows the quantity.
  game->ActivePC = new CPCObject;
  game->ActivePC->Inventory = new CGInventory;
  game->ActivePC->Inventory->Items = new CVPList;
  ASSERT_EQ(game->ActivePC->Inventory->Items->Init(4), 1);
  auto* torches = new CGItem;
  torches->Init(3, ItemDef(2));
  torches->Quantity = 2;
  ItemDef(2)->Weight = 500;
  ItemDef(2)->Charges = 6;
  game->ActivePC->Inventory->Items->Set(3, torches);
  game->EncumbranceOn = 1;
  // Three torches more at 500 each take the weight from 1000 to 2500. Only the difference in
  // quantity counts, not the new total of 5.
  game->ActivePC->Weight = 1000;
  EXPECT_EQ(Run1("SetItem INV 3 -QUANTITY 5 -CHARGES MAX"), 1);
  EXPECT_EQ(torches->Quantity, 5);
  EXPECT_EQ(torches->CurCharges, 6);
  EXPECT_EQ(game->ActivePC->Weight, 2500);

  struct Error {
    const char* line;
    const char* printed;
  };
  const Error errors[] = {
      {"SetItem TARGET", "SCRIPT ERROR (SetItem TARGET): Could not get item from script target object"},
      {"SetItem INV 02", "SCRIPT ERROR (SetItem INV): Could not get item 02"},
      {"SetItem INV", "SCRIPT ERROR (SetItem INV): Argument underrun"},
      {"SetItem INV 3 -CHARGES", "SCRIPT ERROR (SetItem -CHARGES): Argument underrun"},
      {"SetItem INV 3 -QUANTITY", "SCRIPT ERROR (SetItem -QUANTITY): Argument underrun"},
      {"SetItem INV 3 -COUNT 1", "SCRIPT ERROR (SetItem): Invalid option: -COUNT"},
      {"SetItem HELD", "SCRIPT ERROR (SetItem): Invalid item option: HELD"},
      {"SetItem", "SCRIPT ERROR (SetItem): Argument underrun"},
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.line;
  }
}

TEST_F(SettingCommands, AngerTurnsCreaturesAndDefendersAgainstTheParty) {
  // GROUPID and DEFENDER apply to the creature line above them: creature 2 is in group 3 and
  // creature 3 is a defender. The list has room for 60 so that ID 44 can exist for the 8-bit case.
  Enter("CLIST: 60\nC: 1 2 0 0\nC: 2 2 1 0\nGROUPID: 3\nC: 3 3 2 0\nDEFENDER\nC: 4 1 3 0\nC: 44 2 4 0\nEND\n");
  game->ScriptTarget = Creature(1);
  game->EncGroup = 2;
  EXPECT_EQ(Run1("Anger"), 1);
  EXPECT_EQ(Creature(1)->AIMode, 8);
  EXPECT_EQ(Creature(1)->TargetFlags & 0x0B, 0x03);
  EXPECT_TRUE(Creature(1)->CrFlags2 & CGCreature::kPeaceful);
  EXPECT_EQ(game->EncGroup, 3);
  game->EncGroup = 0;
  // The ID in 8 bits: 300 is 44.
  EXPECT_EQ(Run1("Anger ID 300"), 1);
  EXPECT_EQ(Creature(44)->AIMode, 8);
  EXPECT_EQ(Run1("Anger ID 59"), 1);  // none there: nothing happens
  // Defenders alone, then a group as well.
  EXPECT_EQ(Run1("Anger DEFENDERS"), 1);
  EXPECT_EQ(Creature(3)->AIMode, 8);
  // Creature 2 is no defender and keeps its mode until the next line names its group.
  EXPECT_EQ(Creature(2)->AIMode, 2);
  EXPECT_EQ(Run1("Anger DEFENDERS 3"), 1);
  EXPECT_EQ(Creature(2)->AIMode, 8);
  // A retreating creature keeps retreating, a cornered one turns enraged.
  Creature(4)->AIMode = 6;
  game->ScriptTarget = Creature(4);
  EXPECT_EQ(Run1("Anger CURRENT"), 1);
  EXPECT_EQ(Creature(4)->AIMode, 6);
  Creature(4)->AIMode = 11;
  EXPECT_EQ(Run1("Anger CURRENT"), 1);
  EXPECT_EQ(Creature(4)->AIMode, 7);
  game->ScriptTarget = nullptr;

  struct Error {
    const char* line;
    const char* printed;
  };
  // ID 256 becomes 0 in 8 bits and is refused, unlike 59 above, which is a valid ID with no
  // creature. The first two rows rely on the script's creature having just been cleared.
  const Error errors[] = {
      {"Anger", "SCRIPT ERROR (Anger): Current creature undefined"},
      {"Anger CURRENT", "SCRIPT ERROR (Anger): Current creature undefined"},
      {"Anger ID", "SCRIPT ERROR (Anger): Invalid ID"},
      {"Anger ID 256", "SCRIPT ERROR (Anger): Invalid ID"},
      {"Anger GROUP 3", "SCRIPT ERROR (Anger): Invalid type \"GROUP\""},
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.line;
  }
}

}  // namespace
