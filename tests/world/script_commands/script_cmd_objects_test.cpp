// The scripts' commands that switch objects on and off, delete them, lay
// items down and move objects, run through scripts on a small map.
#include "script/script_object_slot.h"
#include "world/object_script_fixture.h"

namespace {

using Stack = std::vector<std::pair<int, int>>;

class ObjectCommands : public ObjectScriptTest {};

TEST_F(ObjectCommands, PlaceMapObjPutsARangeBackAndFailsAtTheFirstItCannot) {
  struct Case {
    const char* line;
    int result;
    std::vector<std::string> printed;
    Stack at55;  // item 2's cell afterwards
  };
  const Case cases[] = {
      {"PlaceMapObj Item 2", 1, {}, {{4, 2}}},
      {"PlaceMapObj Item 2-1", 1, {}, {{4, 2}}},  // a lower second ID: the first alone
      {"PlaceMapObj Item 1-2", 1, {}, {{4, 2}}},  // item 1 is on already and keeps its one entry
      {"PlaceMapObj Item 2-3", 0, Failed("SCRIPT ERROR (PlaceMapObj): Placement failed"), {{4, 2}}},
      {"PlaceMapObj Item 0", 0, {"ERROR (CVPList::Get): Position out of range: -1"}, {}},
      {"PlaceMapObj Item 11", 0, {"ERROR (CVPList::Get): Position out of range: 10"}, {}},
      {"PlaceMapObj item 2", 0, Failed("SCRIPT ERROR (PlaceMapObj): Invalid type \"item\""), {}},
      {"PlaceMapObj Item", 0, Failed("SCRIPT ERROR (PlaceMapObj): Argument underrun"), {}},
  };
  for (const Case& c : cases) {
    Enter();
    EXPECT_EQ(Run1(c.line), c.result) << c.line;
    std::vector<std::string> out = Out();
    if (c.printed.size() == 1) {
      // The list's own line comes before the command's failure.
      EXPECT_EQ(out, (std::vector<std::string>{c.printed[0], "SCRIPT ERROR (PlaceMapObj): Placement failed",
                                               "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}))
          << c.line;
    } else {
      EXPECT_EQ(out, c.printed) << c.line;
    }
    EXPECT_EQ(Cell(5, 5), c.at55) << c.line;
    EXPECT_EQ(Cell(3, 3), (Stack{{4, 1}})) << c.line;
    EXPECT_EQ(game->RedrawPending, c.result) << c.line;
  }
  // Each kind comes back where it was, with its tile.
  Enter(
      "CLIST: 4\nC: 1 1 2 2\nCSTATEOFF\nEND\nLLIST: 2\nL: 1 1 6 1\nLSTATEOFF\nEND\n"
      "VLIST: 2\nV: 1 1 6 4 3\nEND\nILIST: 2\nEND\n");
  EXPECT_TRUE(Cell(2, 2).empty());
  EXPECT_EQ(Run1("RemoveMapObj Vehicle 1"), 1);
  EXPECT_TRUE(Cell(6, 4).empty());
  for (const char* kind : {"Creature", "Location", "Vehicle"})
    EXPECT_EQ(Run1(std::string("PlaceMapObj ") + kind + " 1"), 1);
  EXPECT_EQ(Cell(2, 2), (Stack{{1, 1}}));
  EXPECT_EQ(Cell(6, 1), (Stack{{3, 1}}));
  EXPECT_EQ(Cell(6, 4), (Stack{{2, 1}}));
  EXPECT_EQ(OverlayAt(2, 2), kCreatureTile);
  EXPECT_EQ(OverlayAt(6, 4), kVehicleTile);
}

TEST_F(ObjectCommands, PlaceMapItemLaysEachItemOfARangeOnOneCell) {
  Enter();
  // Row 7 lies off the 8 x 6 map: the push fails before the item moves.
  EXPECT_EQ(Run1("PlaceMapItem 1-2 -POS 5 7"), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (PlaceMapItem): Could not push item 1 to map"));
  EXPECT_EQ(Item(1)->Y, 3);
  EXPECT_EQ(Cell(3, 3), (Stack{{4, 1}}));
  // A range goes to one cell; item 1 takes its own entry off its old cell.
  EXPECT_EQ(Run1("PlaceMapItem 1-2 -POS 5 4"), 1);
  EXPECT_TRUE(Out().empty());
  EXPECT_TRUE(Cell(3, 3).empty());
  EXPECT_EQ(OverlayAt(3, 3), 0);
  EXPECT_EQ(Cell(5, 4), (Stack{{4, 2}, {4, 1}}));
  EXPECT_EQ(Item(2)->State, 0);
  EXPECT_EQ(game->RedrawPending, 1);
  // -1 keeps the item's column and the row changes.
  EXPECT_EQ(Run1("PlaceMapItem 2 -POS -1 1"), 1);
  EXPECT_EQ(Item(2)->X, 5);
  EXPECT_EQ(Item(2)->Y, 1);
  EXPECT_EQ(Cell(5, 4), (Stack{{4, 1}}));
  EXPECT_EQ(Cell(5, 1), (Stack{{4, 2}}));
  // Placed again where it lies: still one entry.
  EXPECT_EQ(Run1("PlaceMapItem 2"), 1);
  EXPECT_EQ(Cell(5, 1), (Stack{{4, 2}}));

  struct Error {
    const char* line;
    const char* printed;
  };
  const Error errors[] = {
      {"PlaceMapItem 2 -POS 1", "SCRIPT ERROR (PlaceMapItem -POS): Argument underrun"},
      {"PlaceMapItem 2 -pos 1 1", "SCRIPT ERROR (PlaceMapItem): Invalid option: -pos"},
      {"PlaceMapItem 3", "SCRIPT ERROR (PlaceMapItem): Could not get item object 3"},
      {"PlaceMapItem", "SCRIPT ERROR (PlaceMapItem): Argument underrun"},
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.line;
  }
  EXPECT_EQ(Run1("PlaceMapItem 0"), 0);
  EXPECT_EQ(Out(), (std::vector<std::string>{"ERROR (CVPList::Get): Position out of range: -1",
                                             "SCRIPT ERROR (PlaceMapItem): Could not get item object 0",
                                             "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
}

TEST_F(ObjectCommands, RemoveMapObjSwitchesOffOrDeletesAndTheOffComeBack) {
  Enter(
      "CLIST: 10\nC: 2 1 2 2\nC: 4 1 3 2\nC: 5 2 4 2\nEND\nLLIST: 2\nL: 1 1 6 1\nEND\n"
      "VLIST: 2\nV: 1 1 6 4 3\nEND\nILIST: 4\nI: 1 1 3 3\nI: 2 1 3 3\nEND\n");
  // Off: in the list, no entry; placed again at the old cell.
  EXPECT_EQ(Run1("RemoveMapObj Item 2"), 1);
  EXPECT_EQ(Item(2)->State, 1);
  EXPECT_EQ(Cell(3, 3), (Stack{{4, 1}}));
  EXPECT_EQ(Run1("PlaceMapObj Item 2"), 1);
  EXPECT_EQ(Cell(3, 3), (Stack{{4, 2}, {4, 1}}));
  // Deleted: gone for good.
  EXPECT_EQ(Run1("RemoveMapObj Item 2 -DELETE"), 1);
  EXPECT_EQ(Item(2), nullptr);
  EXPECT_EQ(Run1("PlaceMapObj Item 2"), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (PlaceMapObj): Placement failed"));
  // A range over gaps: without -FAILOK the first gap fails, with it the
  // creatures there are all removed.
  EXPECT_EQ(Run1("RemoveMapObj Creature 2-6"), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (RemoveMapObj): Could not remove object 3"));
  EXPECT_EQ(Creature(2)->State, 1);
  EXPECT_TRUE(Cell(2, 2).empty());
  EXPECT_EQ(Cell(3, 2), (Stack{{1, 4}}));
  EXPECT_EQ(Run1("RemoveMapObj Creature 2-6 -DELETE -FAILOK"), 1);
  for (int id = 2; id <= 6; ++id) EXPECT_EQ(Creature(id), nullptr) << id;
  EXPECT_TRUE(Cell(3, 2).empty());
  EXPECT_TRUE(Cell(4, 2).empty());
  // Vehicles and locations, off and deleted.
  EXPECT_EQ(Run1("RemoveMapObj Vehicle 1"), 1);
  EXPECT_EQ(Vehicle(1)->State, 1);
  // An object already off is switched off again, or deleted, without an
  // entry to take.
  EXPECT_EQ(Run1("RemoveMapObj Vehicle 1"), 1);
  EXPECT_EQ(Run1("RemoveMapObj Vehicle 1 -DELETE"), 1);
  EXPECT_EQ(Vehicle(1), nullptr);
  EXPECT_EQ(Run1("RemoveMapObj Location 1 -DELETE"), 1);
  EXPECT_EQ(Location(1), nullptr);
  EXPECT_TRUE(Cell(6, 1).empty());
  EXPECT_EQ(OverlayAt(6, 1), 0);

  struct Error {
    const char* line;
    const char* printed;
  };
  const Error errors[] = {
      {"RemoveMapObj Creature", "SCRIPT ERROR (RemoveMapObj): Argument underrun"},
      {"RemoveMapObj Monster 1", "SCRIPT ERROR (RemoveMapObj): Invalid type \"Monster\""},
      {"RemoveMapObj Item 1 -delete", "SCRIPT ERROR (RemoveMapObj): Invalid option: -delete"},
      {"RemoveMapObj Location 0",
       "SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type Location"},
      {"RemoveMapObj Vehicle 0", "SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type Vehicle"},
      {"RemoveMapObj Creature 0", "SCRIPT ERROR (RemoveMapObj): Could not get creature 0"},
      {"RemoveMapObj Item CPS", "SCRIPT ERROR (RemoveMapObj): Could not get item 0"},  // no number: ID 0
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.line;
  }
  // The options are read before anything is touched.
  EXPECT_EQ(Run1("RemoveMapObj Item 1 -X"), 0);
  EXPECT_EQ(Item(1)->State, 0);
}

TEST_F(ObjectCommands, RemoveMapObjCPOSTakesTheTopOfThePartysCell) {
  struct Case {
    const char* lists;
    const char* kind;
    const char* printed;  // null: removed
  };
  const Case cases[] = {
      {"CLIST: 2\nC: 1 1 0 0\nEND\nILIST: 2\nI: 1 1 0 0\nEND\n", "Vehicle",
       "SCRIPT ERROR (RemoveMapObj): Could not remove current pos object for type Vehicle"},
      {"CLIST: 2\nEND\nILIST: 2\nI: 1 1 0 0\nEND\n", "Item", nullptr},
      {"CLIST: 2\nC: 1 1 0 0\nEND\nILIST: 2\nEND\n", "Creature", nullptr},
      {"CLIST: 2\nEND\nILIST: 2\nEND\n", "Item",
       "SCRIPT ERROR (RemoveMapObj): Could not remove current pos object for type Item"},
  };
  for (const Case& c : cases) {
    Enter(c.lists);
    EXPECT_EQ(Run1(std::string("RemoveMapObj ") + c.kind + " CPOS -DELETE"), c.printed ? 0 : 1) << c.kind;
    if (c.printed) {
      EXPECT_EQ(Out(), Failed(c.printed)) << c.kind;
    } else {
      EXPECT_TRUE(Cell(0, 0).empty()) << c.kind;
    }
  }
}

TEST_F(ObjectCommands, RemoveMapObjZeroActsOnTheScriptsOwnCreatureAndItem) {
  // The current creature is destroyed, and the script no longer names it.
  Enter();
  game->ScriptTarget = Creature(1);
  EXPECT_EQ(Run1("RemoveMapObj Creature 0"), 1);
  EXPECT_EQ(Creature(1), nullptr);
  EXPECT_EQ(game->ScriptTarget, nullptr);
  EXPECT_TRUE(Cell(2, 2).empty());
  EXPECT_EQ(OverlayAt(2, 2), 0);

  // The current map item leaves its list; without -DELETE it stays the
  // script's object until the run is over, and a later line may still read it.
  Enter();
  CGItem* item = Item(1);
  game->ScriptObject.Set(ScriptObjectKind::Item, item);
  EXPECT_EQ(Run({"1 RemoveMapObj Item 0", "2 SetItem TARGET -QUANTITY 4"}), 1);
  EXPECT_EQ(Item(1), nullptr);
  EXPECT_TRUE(Cell(3, 3).empty());
  EXPECT_FALSE(game->ScriptObject.IsSet());  // freed with the run
  // With -DELETE it goes at once.
  Enter();
  game->ScriptObject.Set(ScriptObjectKind::Item, Item(1));
  EXPECT_EQ(Run({"1 RemoveMapObj Item 0 -DELETE", "2 SetItem TARGET -QUANTITY 4"}), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (SetItem TARGET): Could not get item from script target object", 1));
  // An item deleted by its ID is let go of as well.
  Enter();
  game->ScriptObject.Set(ScriptObjectKind::Item, Item(1));
  EXPECT_EQ(Run1("RemoveMapObj Item 1 -DELETE"), 1);
  EXPECT_FALSE(game->ScriptObject.IsSet());

  // An item that is not in the map's list (one being used from a pack)
  // is not removed.
  Enter();
  CGItem held;
  held.ObjID = 1;
  game->ScriptObject.Set(ScriptObjectKind::Item, &held);
  held.Def = ItemDef(2);
  EXPECT_EQ(Run1("RemoveMapObj Item 0 -DELETE"), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (RemoveMapObj): Could not remove current item object from list (Torch)"));
  EXPECT_NE(Item(1), nullptr);
  EXPECT_EQ(Cell(3, 3), (Stack{{4, 1}}));
  game->ScriptObject.Clear();
}

TEST_F(ObjectCommands, MoveMapObjTakesTheObjectsOwnEntryAndRefusesACellOffTheMap) {
  Enter("CLIST: 4\nC: 1 1 3 3\nEND\nILIST: 4\nI: 1 1 3 3\nI: 2 1 1 1\nEND\n");
  // The item lies under the creature: it is the item's own entry that moves.
  EXPECT_EQ(Cell(3, 3), (Stack{{1, 1}, {4, 1}}));
  EXPECT_EQ(Run1("MoveMapObj Item 1 5 4"), 1);
  EXPECT_EQ(Cell(3, 3), (Stack{{1, 1}}));
  EXPECT_EQ(Cell(5, 4), (Stack{{4, 1}}));
  EXPECT_EQ(OverlayAt(3, 3), kCreatureTile);
  EXPECT_EQ(OverlayAt(5, 4), kItemTile);
  EXPECT_EQ(Item(1)->X, 5);
  EXPECT_EQ(Item(1)->Y, 4);
  EXPECT_EQ(game->RedrawPending, 1);
  // Alone at 1 1, moved to 5 4: the old cell is cleared, the new shows it on top.
  EXPECT_EQ(Run1("MoveMapObj Item 2 5 4"), 1);
  EXPECT_TRUE(Cell(1, 1).empty());
  EXPECT_EQ(OverlayAt(1, 1), 0);
  EXPECT_EQ(Cell(5, 4), (Stack{{4, 2}, {4, 1}}));
  // A creature keeps its anchor.
  const int16_t anchorX = Creature(1)->AnchorX;
  EXPECT_EQ(Run1("MoveMapObj Creature 1 0 5"), 1);
  EXPECT_EQ(Creature(1)->AnchorX, anchorX);
  EXPECT_EQ(Cell(0, 5), (Stack{{1, 1}}));

  struct Error {
    const char* line;
    const char* printed;
  };
  const Error errors[] = {
      {"MoveMapObj Item 1 8 0", "SCRIPT ERROR (MoveMapObj): Could not place object at 8 0"},
      {"MoveMapObj Item 1 0 6", "SCRIPT ERROR (MoveMapObj): Could not place object at 0 6"},
      {"MoveMapObj Item 1 -1 0", "SCRIPT ERROR (MoveMapObj): Could not place object at -1 0"},
      {"MoveMapObj Item 3 0 0", "SCRIPT ERROR (MoveMapObj): Could not get object 3"},
      {"MoveMapObj Thing 1 0 0", "SCRIPT ERROR (MoveMapObj): Invalid type \"Thing\""},
      {"MoveMapObj Item 1 0", "SCRIPT ERROR (MoveMapObj): Argument underrun"},
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.line;
    // Nothing was unlinked.
    EXPECT_EQ(Cell(5, 4), (Stack{{4, 2}, {4, 1}})) << e.line;
  }
  // An object that is off has no entry to move.
  EXPECT_EQ(Run1("RemoveMapObj Item 2"), 1);
  EXPECT_EQ(Run1("MoveMapObj Item 2 0 0"), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (MoveMapObj): Could not remove object from 5 4"));
}

}  // namespace
