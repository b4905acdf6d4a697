// The scripts' command that makes creatures, vehicles, locations and items
// on the current map, and what of them a save keeps.
#include "data/items/treasure_ex_table.h"
#include "data/maps/object_list_file.h"
#include "framework/debug.h"
#include "world/object_script_fixture.h"

namespace {

using Stack = std::vector<std::pair<int, int>>;

// The tests run MakeMapObj on a small map that Enter loads, and look at the result from three
// sides: the printed lines, the object in its list, and the stack of its cell. A Stack pair holds
// the kind (1 creature, 2 vehicle, 3 location, 4 item) and the object's number in its list. The
// map already has objects, so new ones get the numbers after those, such as item 3 or location 2.
// The last test saves the map and reads the lists back from the file.
class MakeMapObjCommand : public ObjectScriptTest {
 protected:
  // Cells: 1 1 empty, 3 3 an item, 2 2 a creature, 6 4 a vehicle, 6 1 a location.
  void SetUp() override {
    ObjectScriptTest::SetUp();
    // The refusal of a cell is printed as a DBG line, which the first test compares word for word.
    gDebugOn = 1;
  }
};

TEST_F(MakeMapObjCommand, EachKindGoesOnlyWhereItsCellAllows) {
  struct Case {
    const char* kind;
    int x, y;
    bool made;
  };
  // Creatures and items may go on an empty cell, an item or a vehicle, but not on a creature.
  // Vehicles and locations need an empty cell, and an item may not lie on a location. Cells off
  // the 8 by 6 map are refused in the same way as occupied ones.
  const Case cases[] = {
      {"C", 1, 1, true}, {"C", 3, 3, true},  {"C", 2, 2, false}, {"C", 6, 4, true},  {"C", 8, 0, false},
      {"V", 1, 1, true}, {"V", 3, 3, false}, {"V", 2, 2, false}, {"V", 6, 4, false}, {"V", 0, -1, false},
      {"L", 1, 1, true}, {"L", 3, 3, false}, {"L", 2, 2, false}, {"L", 6, 4, false}, {"I", 1, 1, true},
      {"I", 3, 3, true}, {"I", 2, 2, false}, {"I", 6, 4, true},  {"I", 6, 1, false}, {"I", 0, 6, false},
  };
  const char* names[] = {"Creature", "Vehicle", "Location", "Item"};
  for (const Case& c : cases) {
    // The map is loaded anew for each row; otherwise an object made by one row would fill the cell
    // for the next.
    Enter();
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    // Some rows lie off the map, so the cell is read only after its bounds are checked.
    const Stack before = c.x >= 0 && c.x < 8 && c.y >= 0 && c.y < 6 ? Cell(c.x, c.y) : Stack{};
    ASSERT_EQ(Run({"1 MakeMapObj " + std::string(c.kind) + " 1 " + at, "2 CheckState INC 9", "3 M \"made\"", "4 GOTO 0",
                   "9 M \"inc\""}),
              1)
        << c.kind << at;
    const int kind = c.kind[0] == 'C' ? 1 : c.kind[0] == 'V' ? 2 : c.kind[0] == 'L' ? 3 : 4;
    std::vector<std::string> out = Out();
    if (c.made) {
      EXPECT_EQ(out, std::vector<std::string>{"made"}) << c.kind << at;
      ASSERT_FALSE(Cell(c.x, c.y).empty());
      // The new object goes to the front of the stack, and what lay there stays beneath it.
      EXPECT_EQ(Cell(c.x, c.y).front().first, kind) << c.kind << at;
      EXPECT_EQ(Cell(c.x, c.y).size(), before.size() + 1) << c.kind << at;
    } else {
      EXPECT_EQ(out, (std::vector<std::string>{"DBG (MakeMapObj " + std::string(names[kind - 1]) +
                                                   "): Could not complete operation, " + at + " not empty",
                                               "inc"}))
          << c.kind << at;
      if (!before.empty()) {
        EXPECT_EQ(Cell(c.x, c.y), before) << c.kind << at;
      }
    }
  }
}

TEST_F(MakeMapObjCommand, CreatureOptionsAndListSlot) {
  Enter();
  // This is the target's cell, which the T words stand for.
  game->ScriptObjectX = 5;
  game->ScriptObjectY = 2;
  // The first letter decides the kind; T words take the target's cell.
  EXPECT_EQ(Run1("MakeMapObj Creature 1 TARGET Tx -D -DELAY -ENEMY"), 1);
  CGCreature* made = Creature(3);  // the first empty slot
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ObjID, 3);
  EXPECT_EQ(made->X, 5);
  EXPECT_EQ(made->Y, 2);
  EXPECT_EQ(made->AnchorX, 5);
  EXPECT_EQ(made->AnchorY, 2);
  // Both delay words together give 2; the save test below uses -D alone and gets 1.
  EXPECT_EQ(made->Delay, 2);
  EXPECT_EQ(made->AIMode, 8);
  EXPECT_EQ(made->TargetFlags & 0x03, 0x03);
  EXPECT_EQ(Cell(5, 2), (Stack{{1, 3}}));
  // The creature must show at once: its tile is in the overlay and a redraw is pending.
  EXPECT_EQ(OverlayAt(5, 2), kCreatureTile);
  EXPECT_EQ(game->RedrawPending, 1);

  // -ID: a slot inside the list; beyond it and a slot in use fail and leave
  // the new creature nowhere.
  EXPECT_EQ(Run1("MakeMapObj C 2 1 1 -ID 7"), 1);
  ASSERT_NE(Creature(7), nullptr);
  EXPECT_EQ(Creature(7)->ObjID, 7);
  EXPECT_EQ(Creature(7)->DefID, 2);
  struct Error {
    const char* line;
    const char* printed;
  };
  const Error errors[] = {
      {"MakeMapObj C 1 0 4 -ID 11", "SCRIPT ERROR (MakeMapObj Creature): Could not add to list at 11"},
      {"MakeMapObj C 1 0 4 -ID 1", "SCRIPT ERROR (MakeMapObj Creature): Could not add to list at 1"},
      {"MakeMapObj C 1 0 4 -ID", "SCRIPT ERROR (MakeMapObj Creature -ID): Argument underrun"},
      {"MakeMapObj C 1 0 4 -FAST", "SCRIPT ERROR (MakeMapObj Creature): Invalid option: -FAST"},
      {"MakeMapObj C 9 0 4", "SCRIPT ERROR (MakeMapObj Creature): Failed to create object"},
      {"MakeMapObj creature 1 0 4", "SCRIPT ERROR (MakeMapObj): Invalid type: creature"},
      {"MakeMapObj C 1 0", "SCRIPT ERROR (MakeMapObj): Argument underrun"},
  };
  // These rows share one map and one cell. Some fail only after the creature exists, so 0 4 must
  // be empty again after each of them.
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    std::vector<std::string> out = Out();
    ASSERT_GE(out.size(), 3u) << e.line;
    // Only the last three lines are compared, because other messages may be printed before the
    // error.
    EXPECT_EQ(std::vector<std::string>(out.end() - 3, out.end()), Failed(e.printed)) << e.line;
    EXPECT_TRUE(Cell(0, 4).empty()) << e.line;
  }
  EXPECT_EQ(Creature(1)->DefID, 1);  // the slot in use kept its creature
  EXPECT_EQ(Cell(2, 2), (Stack{{1, 1}}));

  // A full list grows by 10.
  Enter("CLIST: 1\nC: 1 1 2 2\nEND\n");
  EXPECT_EQ(Run1("MakeMapObj C 1 1 1"), 1);
  // The list had one slot and it was taken: 1 + 10 = 11, and the new creature gets slot 2.
  EXPECT_EQ(game->CreatureList->GetSize(), 11);
  EXPECT_EQ(Creature(2)->ObjID, 2);
}

TEST_F(MakeMapObjCommand, LocationLinksAndTheUnderrunLineThatDoesNotFail) {
  struct Case {
    const char* args;
    uint16_t map;
    int16_t x, y;
    bool underrun;
  };
  // A link to map 0 needs both x and y, while map 2 may stand alone. On an underrun the values
  // already read stay: " 0 4" leaves x at 4 and y at -1.
  const Case cases[] = {
      {"", 0, -1, -1, false},     {" 0", 0, -1, -1, true},  {" 0 4", 0, 4, -1, true},
      {" 0 4 5", 0, 4, 5, false}, {" 2", 2, -1, -1, false}, {" 2 3 1", 2, 3, 1, false},
  };
  for (const Case& c : cases) {
    Enter();
    EXPECT_EQ(Run({"1 MakeMapObj L 1 1 1" + std::string(c.args), "2 M \"after\""}), 1) << c.args;
    CGLocation* l = Location(2);
    ASSERT_NE(l, nullptr) << c.args;
    EXPECT_EQ(l->TargetMap, c.map) << c.args;
    EXPECT_EQ(l->TargetX, c.x) << c.args;
    EXPECT_EQ(l->TargetY, c.y) << c.args;
    EXPECT_EQ(Cell(1, 1), (Stack{{3, 2}})) << c.args;
    std::vector<std::string> expected;
    // The error line is printed although the command succeeds, so "after" must still follow it.
    if (c.underrun) expected.push_back("SCRIPT ERROR (MakeMapObj Location): Argument underrun");
    expected.push_back("after");
    EXPECT_EQ(Out(), expected) << c.args;
  }
}

TEST_F(MakeMapObjCommand, ItemOptionsAndItsOwnTreasureTable) {
  Enter();
  EXPECT_EQ(Run1("MakeMapObj I 3 1 1 -Q 12 -REF 40 -BPARAM 300 -TRAP 6"), 1);
  CGItem* item = Item(3);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Quantity, 12);
  EXPECT_EQ(item->RefID, 40);
  EXPECT_EQ(item->BParam, 44);  // low 8 bits
  // -TRAP and -CONSCRIPT both put their number into RefID2; RefType tells them apart, 1 for the
  // trap and 3 for the conscript.
  EXPECT_EQ(item->RefType, 1);
  EXPECT_EQ(item->RefID2, 6);
  EXPECT_EQ(Run1("MakeMapObj I 3 1 2 -CONSCRIPT 9"), 1);
  EXPECT_EQ(Item(4)->RefType, 3);
  EXPECT_EQ(Item(4)->RefID2, 9);
  // Without -Q an item is made with quantity 1.
  EXPECT_EQ(Item(4)->Quantity, 1);

  struct Table {
    const char* options;
    int result;
    std::vector<std::string> printed;  // before the line error
    int16_t size;
    uint8_t kind;
    int entries;
  };
  // The words work in order: "A 5 2 TYPE SELECT" keeps its entry, which was added while the kind
  // was still 1, but "TYPE SELECT A 5 2" is refused because the entry has no chance. The table is
  // attached before its entries are read, so most later errors leave it on the item with what was
  // added so far. "2 A" is too short even to make the table, while "2 A 5" makes one with 2 slots
  // and no entry.
  const Table tables[] = {
      {"-TRTAB 3 A 5 2 A 6 -1", 1, {}, 3, 1, 2},
      {"-TRTAB 3 A 5 2 TYPE SELECT -Q 4", 1, {}, 3, 2, 1},  // a later option after the table
      {"-TRTAB 1 A 5 2 A 6 1",
       0,
       {"ERROR (Add): Too many entries (increase table size)",
        "SCRIPT ERROR (MakeMapObj Item TRTAB A): Could not add entry object for ID 6"},
       1,
       1,
       1},
      {"-TRTAB 2 TYPE SELECT A 5 2",
       0,
       {"ERROR (Add): Invalid chance for SELECT",
        "SCRIPT ERROR (MakeMapObj Item TRTAB A): Could not add entry object for ID 5"},
       2,
       2,
       0},
      {"-TRTAB 0 A 5 2", 0, {"SCRIPT ERROR (MakeMapObj Item TRTAB): Invalid size 0"}, 0, 0, 0},
      {"-TRTAB 2 A", 0, {"SCRIPT ERROR (MakeMapObj Item TRTAB): Argument underrun"}, 0, 0, 0},
      {"-TRTAB 2 A 5", 0, {"SCRIPT ERROR (MakeMapObj Item TRTAB A): Argument underrun"}, 2, 1, 0},
      {"-TRTAB 2 A 5 1 TYPE", 0, {"SCRIPT ERROR (MakeMapObj Item TRTAB TYPE): Argument underrun"}, 2, 1, 1},
      {"-TRTAB 2 A 5 1 B", 0, {"SCRIPT ERROR (MakeMapObj Item): Invalid option: B"}, 2, 1, 1},
      {"-TRTAB 2 A 5 1 -TRTAB 2 A 5 1",
       0,
       {"SCRIPT ERROR (MakeMapObj Item TRTAB): Object reference already in use"},
       2,
       1,
       1},
      {"-Q", 0, {"SCRIPT ERROR (MakeMapObj Item -Q): Argument underrun"}, 0, 0, 0},
      {"-Q 5 -FOO", 0, {"SCRIPT ERROR (MakeMapObj Item): Invalid option: -FOO"}, 0, 0, 0},
  };
  for (const Table& t : tables) {
    Enter();
    EXPECT_EQ(Run1(std::string("MakeMapObj I 3 1 1 ") + t.options), t.result) << t.options;
    std::vector<std::string> expected = t.printed;
    if (!t.result) {
      expected.push_back("SCRIPT ERROR: Line 0");
      expected.push_back("ERROR (RunScript): Could not run script");
    }
    EXPECT_EQ(Out(), expected) << t.options;
    // The item lies on the map whatever failed after it was made.
    CGItem* made = Item(3);
    ASSERT_NE(made, nullptr) << t.options;
    EXPECT_EQ(Cell(1, 1), (Stack{{4, 3}})) << t.options;
    // The quantity is set only once the whole line has been read: "-Q 5 -FOO" leaves 0 and not 5.
    EXPECT_EQ(made->Quantity, t.result ? (std::string(t.options).find("-Q 4") != std::string::npos ? 4 : 1) : 0)
        << t.options;
    auto* table = static_cast<CGTreasureExTable*>(made->Contents);
    // A size of 0 in a row stands for no table at all.
    if (!t.size) {
      EXPECT_EQ(table, nullptr) << t.options;
      continue;
    }
    ASSERT_NE(table, nullptr) << t.options;
    EXPECT_EQ(table->GetSize(), t.size) << t.options;
    EXPECT_EQ(table->Kind, t.kind) << t.options;
    int entries = 0;
    // GetSize counts the slots, empty ones too, so the entries are counted by hand: the first row
    // has 3 slots and 2 entries.
    for (int i = 0; i < table->GetSize(); ++i) entries += table->GetEntry(i) ? 1 : 0;
    EXPECT_EQ(entries, t.entries) << t.options;
    // Entries fill the table from slot 0, so ID 5, added first in each of these rows, is found
    // there.
    if (t.entries) {
      EXPECT_EQ(table->GetEntry(0)->Kind, CGTreasureExEntry::kAlways) << t.options;
      EXPECT_EQ(table->GetEntry(0)->ID, 5) << t.options;
    }
  }
}

TEST_F(MakeMapObjCommand, MadeObjectsAreSavedAndReadBackWithTheirFields) {
  Enter();
  ASSERT_EQ(Run({"1 MakeMapObj C 1 1 1 -D -ENEMY -ID 5", "2 MakeMapObj V 1 1 2", "3 MakeMapObj I 1 1 3 -Q 7 -REF 8",
                 "4 MakeMapObj I 2 1 4 -TRTAB 2 A 4 9 -BPARAM 3"}),
            1);
  ASSERT_EQ(game->SaveCurrentMapFile("saved.dat"), 1);
  // The lists are read from the file into objects of their own, so the values below cannot come
  // from the game's live ones.
  CVPList *creatures = nullptr, *vehicles = nullptr, *items = nullptr;
  ASSERT_EQ(LoadObjectList(&creatures, 'C', "saved.dat"), 1);
  ASSERT_EQ(LoadObjectList(&vehicles, 'V', "saved.dat"), 1);
  ASSERT_EQ(LoadObjectList(&items, 'I', "saved.dat"), 1);
  // The numbers are kept by the file: the creature is still in slot 5, where -ID put it, and not
  // in the first free one.
  auto* c = At<CGCreature>(creatures, 5);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->X, 1);
  EXPECT_EQ(c->Y, 1);
  EXPECT_EQ(c->Delay, 1);
  EXPECT_EQ(c->AIMode, 8);
  EXPECT_EQ(c->TargetFlags & 0x03, 0x03);  // still the party's enemy
  auto* v = At<CGVehicle>(vehicles, 2);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Y, 2);
  auto* gold = At<CGItem>(items, 3);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->Quantity, 7);
  EXPECT_EQ(gold->RefID, 8);
  auto* torch = At<CGItem>(items, 4);
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->BParam, 3);
  // A torch holds the table as a treasure table all the same.
  ASSERT_NE(torch->Contents, nullptr);
  auto* table = static_cast<CGTreasureExTable*>(torch->Contents);
  EXPECT_EQ(table->GetSize(), 2);
  ASSERT_NE(table->GetEntry(0), nullptr);
  EXPECT_EQ(table->GetEntry(0)->ID, 4);
  // "A 4 9" is read as ID 4 and amount 9.
  EXPECT_EQ(table->GetEntry(0)->Amount, 9);
  // The test owns the three lists it loaded and frees each with the function for its kind.
  FreeCreatureList(creatures);
  FreeVehicleList(vehicles);
  FreeItemList(items);
}

}  // namespace
