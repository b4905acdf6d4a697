// Set, SetRedraw, NeedRedraw, SetView, TurnResults and Util: single values
// of the game, the map and the character, redraws, the view, the end-of-turn
// tests and the map and vehicle utilities.
#include <functional>

#include "data/characters/c_spell_list.h"
#include "data/keyword_tables.h"
#include "data/maps/g_map.h"
#include "data/maps/map_set.h"
#include "framework/lists/vp_list.h"
#include "support/text_match.h"
#include "world/script_cell_fixture.h"

namespace {

// Runs commands that change single values and reads the result straight from the game, the map's
// data or the active character. SetUp builds one known state: 10 hit points, 6 of 8 spell points,
// and two spells costing 4 and 8. CheckFails runs failing one-line scripts and compares the
// printed lines, and Board puts the character on a raft for the vehicle tests. State carries over
// between runs within a test, so the order of the steps matters in several of them.
class GameValueCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    // The map's text has to be in place before the base set-up. The 2 gives the map a vehicle list
    // with two places, which the test with the full list relies on.
    MapData(1, "VLIST: 2\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    pc()->Creature->CurHP = 10;
    pc()->SP = 6;
    pc()->SPMax = 8;
    auto* list = new CGCSpellList;
    list->Init(2);
    for (int i = 1; i <= 2; ++i) {
      auto* spell = new CGCSpell;
      // Spell 1 costs 4 and spell 2 costs 8, one below and one above the character's 6 points.
      spell->SPCost = static_cast<uint8_t>(4 * i);
      list->Set(i, spell);
    }
    game->CSpells = list;  // freed with the game's definitions
  }
  CPCObject* pc() const { return game->ActivePC; }
  // The game is not reset between entries: what a line did before failing is still there for the
  // next one and for the caller.
  void CheckFails(const std::vector<std::pair<std::string, std::string>>& fails) {
    for (const auto& f : fails) {
      EXPECT_EQ(Run({"10 " + f.first}), 0) << f.first;
      EXPECT_EQ(Printed(), Failed(f.second, 0)) << f.first;
    }
  }
  // The raft, boarded by the character.
  CGVehicle* Board() {
    auto* raft = new CGVehicle;
    // The vehicles made here share one definition, so a change to its ItemDef counts for those
    // already made too.
    raft->Init(0, static_cast<CGVehicleDef*>(game->VehicleDefs->Get(1)));
    EXPECT_EQ(game->BoardVehicle(raft), 1);
    return raft;
  }
};

TEST_F(GameValueCommands, SetChangesOneValueEach) {
  struct Case {
    std::function<void(CGame*)> before;
    std::string line;
    std::function<int(CGame*)> value;
    int expected;
  };
  auto delay = [](CGame* g) { return int(g->DelayTurns); };
  auto hp = [](CGame* g) { return int(g->ActivePC->Creature->CurHP); };
  auto sp = [](CGame* g) { return int(g->ActivePC->SP); };
  auto spm = [](CGame* g) { return int(g->ActivePC->SPMax); };
  auto none = [](CGame*) {};
  // Byte values wrap: 258 gives 2, and 100 + 200 = 300 gives 44. PCDELAYMIN just raises the delay.
  // ZMENEMIESC+ leaves a group of 0 alone, while 4 + 259 = 263 wraps to 7. A new PCSPM moves the
  // points by the same difference: 8 to 10 takes 6 to 8, and 8 to 0 takes them to 0. Points stop
  // at 0 and 32767 but may pass the maximum. -MULT multiplies the change: 6 + 3 * 2 * 3 = 24.
  const Case cases[] = {
      {none, "Set PCDELAY 258", delay, 2},
      {[](CGame* g) { g->DelayTurns = 100; }, "Set PCDELAY+ 200", delay, 44},
      {[](CGame* g) { g->DelayTurns = 5; }, "Set PCDELAYMIN 2", delay, 5},
      {[](CGame* g) { g->DelayTurns = 5; }, "Set PCDELAYMIN 7", delay, 7},
      {none, "Set SAVEBMAP 1", [](CGame* g) { return int(g->SaveBMap); }, 1},
      {none, "Set ZMENEMIESC+ 3", [](CGame* g) { return int(g->EncGroup); }, 0},
      {[](CGame* g) { g->EncGroup = 4; }, "Set ZMENEMIESC+ 259", [](CGame* g) { return int(g->EncGroup); }, 7},
      {none, "Set PCHP -5", hp, 0},
      {none, "Set PCHP 99999", hp, 32767},
      {none, "Set PCSPM 10", sp, 8},
      {none, "Set PCSPM 10", spm, 10},
      {none, "Set PCSPM 0", sp, 0},
      {none, "Set PCSPM 0", spm, 0},
      {none, "Set PCSPM 70000", spm, 65535},
      {none, "Set PCSPM 70000", sp, 32767},
      {none, "Set PCSP -S2", sp, 0},
      {none, "Set PCSP -S1", sp, 2},
      {none, "Set PCSP +3 -MULT 2", sp, 12},
      {none, "Set PCSP +3 -MULT 2 -MULT 3", sp, 24},
      {none, "Set PCSP 40", sp, 40},
      {none, "Set PCSP +S2 -MULT 255 -MULT 255 -MULT 255", sp, 32767},
      {none, "Set SAVE 3", [](CGame* g) { return int(g->MapGameData->Save); }, 3},
      {none, "Set ENCTAB 12", [](CGame* g) { return int(g->MapGameData->EncTable); }, 12},
      {none, "Set EGTABLE 257", [](CGame* g) { return int(g->MapGameData->EGTable); }, 1},
      {none, "Set ZMSTARTSCRIPT 9", [](CGame* g) { return int(g->MapGameData->ZMStartScript); }, 9},
      {none, "Set DRAWPC 1", [](CGame* g) { return int(g->MapShown); }, 1},
      {none, "Set NOEXITMAPISC 5", [](CGame* g) { return g->MapGameData->Flags & CMapGameData::kNoExitMapISC; }, 2},
  };
  for (const Case& c : cases) {
    // A fresh game for each row, on top of the one the framework has already set up. The
    // preparation step must come after it, or it would change the game about to be replaced.
    SetUp();
    c.before(game.get());
    EXPECT_EQ(Run({"1 " + c.line}), 1) << c.line;
    EXPECT_EQ(c.value(game.get()), c.expected) << c.line;
  }
  // The last row of the table left this bit set in the current game, so clearing it here has
  // something to clear.
  EXPECT_EQ(Run({"1 Set NOEXITMAPISC 0"}), 1);
  EXPECT_EQ(game->MapGameData->Flags & CMapGameData::kNoExitMapISC, 0);
  CheckFails({{"Set PCHP", "SCRIPT ERROR (Set): Argument underrun"},
              {"Set pchp 3", "SCRIPT ERROR (Set): Unknown type: pchp"},
              {"Set PCSP -S99", "SCRIPT ERROR (Set PCSP): Could not get spell 99"},
              {"Set PCSP +3 -MULT", "SCRIPT ERROR (Set PCSP -MULT): Argument underrun"},
              {"Set PCSP +3 -TIMES 2", "SCRIPT ERROR (Set PCSP): Invalid option: -TIMES"}});
  delete game->CSpells;
  // The game frees the list along with its definitions. Without the null it would free it a second
  // time, and the next line would read freed memory.
  game->CSpells = nullptr;
  CheckFails({{"Set PCSP -S1", "SCRIPT ERROR (Set PCSP): No spell list"}});
}

TEST_F(GameValueCommands, RedrawRequestsAndTheView) {
  EXPECT_EQ(Run({"1 SetRedraw 0", "2 AlterTiles 4 1 1", "3 AlterTiles 4 2 1", "4 AlterTiles 4 3 1"}), 1);
  EXPECT_EQ(game->ScriptRedraw, 1);  // set back when the run ends
  game->ScriptRedraw = 0;
  game->RedrawPending = 1;
  // With -SETNEED the command's own number also becomes the pending state, so the 0 drops the
  // request that was standing.
  Script(1, {"1 SetRedraw 0 -SETNEED"});
  ASSERT_EQ(game->RunScriptByID(1, 0), 1);
  EXPECT_EQ(game->RedrawPending, 0);
  Script(1, {"1 NeedRedraw", "2 SetRedraw 1 -SETNEED"});
  ASSERT_EQ(game->RunScriptByID(1, 0), 1);
  EXPECT_EQ(game->RedrawPending, 0);  // the runner redrew after the request
  // A bare NeedRedraw asks for a redraw; with 0 it asks for none.
  EXPECT_EQ(Run({"1 NeedRedraw 0"}), 1);
  EXPECT_EQ(game->RedrawPending, 0);
  EXPECT_EQ(Run({"1 NeedRedraw"}), 1);
  EXPECT_EQ(game->RedrawPending, 1);

  game->ScreenLocked = 1;
  game->ScreenLockMode = 1;
  // Following the character releases the screen lock, both state and mode. Fixed coordinates, as
  // in the script further down, bring the mode back to 1.
  EXPECT_EQ(Run({"1 SetView PC"}), 1);
  EXPECT_EQ(game->ScreenLocked, 0);
  EXPECT_EQ(game->ScreenLockMode, 0);
  EXPECT_EQ(Run({"1 SetView 5 3"}), 1);
  EXPECT_EQ(game->ScreenLockMode, 1);
  EXPECT_EQ(game->RedrawPending, 1);
  CheckFails({{"SetRedraw", "SCRIPT ERROR (SetRedraw): Argument underrun"},
              {"SetRedraw 1 -NEED", "SCRIPT ERROR (SetRedraw): Invalid option: -NEED"},
              {"SetView", "SCRIPT ERROR (SetView): Argument underrun"},
              {"SetView 5", "SCRIPT ERROR (SetView): Argument underrun"},
              {"TurnResults -WIN -LOSE", "SCRIPT ERROR (TurnResults): Invalid option: -LOSE"}});
}

TEST_F(GameValueCommands, TurnResultsDeathEndsTheGameAtNoHitPoints) {
  game->GameInPlay = 1;
  // Hit points are still 10, so -DEATH finds nothing to do and the game stays in play.
  EXPECT_EQ(Run({"1 TurnResults -WIN -DEATH", "2 TurnResults"}), 1);
  EXPECT_EQ(game->GameInPlay, 1);
  // The key is supplied ahead of the run that reports the death, as nobody is there to press one.
  ASSERT_TRUE(win::headless::LoadScript("key SPACE\n"));
  // The sign is not relative for PCHP: 10 - 5 would leave the hero alive, but -5 is taken as the
  // value itself and held at 0.
  EXPECT_EQ(Run({"1 Set PCHP -5", "2 TurnResults -DEATH"}), 1);
  EXPECT_TRUE(testsupport::Has(Printed(), "Hero is dead!"));
  EXPECT_EQ(game->GameInPlay, 0);
}

TEST_F(GameValueCommands, UtilRunsItsOptionsInOrder) {
  EXPECT_EQ(Run({"1 Util -SETAMOUNT 7 -SETGROUPRETREAT -SETDISPPOS PC"}), 1);
  EXPECT_EQ(game->ScriptValue2, 7u);
  // One border record serves east and west.
  CGMap* map = game->MapObject;
  // Sides count from 1 and the array from 0, hence the - 1. Since both sides point at one record,
  // the tile set for E is read back through W below.
  ASSERT_EQ(map->Borders[kSideE - 1], map->Borders[kSideW - 1]);
  EXPECT_EQ(Run({"1 Util -SETBORDERTILE E 3 -SETBORDERTILE N 4 -SETBORDERTILE NE 5"}), 1);
  EXPECT_EQ(map->Borders[kSideW - 1]->FillTile, 3);
  EXPECT_EQ(map->Borders[kSideN - 1]->FillTile, 4);
  // A corner without a border record is passed over: the command succeeds and makes no record.
  EXPECT_EQ(map->Borders[kSideNE - 1], nullptr);
  // On foot the option ends the command: the amount after it is not set.
  EXPECT_EQ(Run({"1 Util -EXITVEHICLE -SETAMOUNT 9"}), 1);
  EXPECT_EQ(game->ScriptValue2, 7u);
  CheckFails({{"Util", "SCRIPT ERROR (Util): Argument underrun"},
              {"Util -SETAMOUNT", "SCRIPT ERROR (Util -SETAMOUNT): Argument underrun"},
              {"Util -TRIGGERLIST", "SCRIPT ERROR (Util -TRIGGERLIST): Argument underrun"},
              {"Util -ENCTABLE", "SCRIPT ERROR (Util -ENCTABLE): Argument underrun"},
              {"Util -SETBORDERTILE N", "SCRIPT ERROR (Util -SETBORDERTILE): Argument underrun"},
              {"Util -SETBORDERTILE X 3", "SCRIPT ERROR (Util -SETBORDERTILE): Invalid border: X"},
              {"Util -SETDISPPOS", "SCRIPT ERROR (Util -SETDISPPOS): Argument underrun"},
              {"Util -SETDISPPOS TARGET", "SCRIPT ERROR (Util -SETDISPPOS): Invalid position arg: TARGET"},
              {"Util -SETAMOUNT 2 -setamount 3", "SCRIPT ERROR (Util): Invalid option: -setamount"}});
  EXPECT_EQ(game->ScriptValue2, 2u);  // options before a failing one keep their effect
  // The loader prints its own error before the command reports the failure, so that line is put in
  // front of the expected ones.
  EXPECT_EQ(Run({"10 Util -TRIGGERLIST 4"}), 0);
  std::vector<std::string> expected = Failed("SCRIPT ERROR (Util -TRIGGERLIST): Create failed", 0);
  expected.insert(expected.begin(), "ERROR (Trigger loader): Could not open file \"DATA1\\triglist4.dat\"");
  EXPECT_EQ(Printed(), expected);
}

TEST_F(GameValueCommands, UtilExitVehicleNeverLosesTheVehicle) {
  // A vehicle that is no item goes onto the party's cell.
  CGVehicle* raft = Board();
  // Once the vehicle has been left successfully the options go on, so the amount is set, unlike on
  // foot.
  EXPECT_EQ(Run({"1 Util -EXITVEHICLE -SETAMOUNT 4"}), 1);
  EXPECT_EQ(pc()->Vehicle, nullptr);
  EXPECT_EQ(game->GetVehicleAt(2, 2, 0), raft);
  EXPECT_EQ(game->ScriptValue2, 4u);
  EXPECT_EQ(game->RedrawPending, 1);

  // With the vehicle list full it stays aboard.
  raft = Board();
  // The first raft still lies on the map, so this one takes the second and last place, and the
  // raft now boarded has nowhere to go.
  auto* other = new CGVehicle;
  other->Init(0, raft->Def);
  ASSERT_EQ(game->PlaceVehicle(other, 4, 4), 1);
  ASSERT_EQ(game->VehicleList->GetSize(), 2);
  CheckFails({{"Util -EXITVEHICLE", "SCRIPT ERROR (Util -EXITVEHICLE): Could not push to map"}});
  EXPECT_EQ(pc()->Vehicle, raft);
  EXPECT_EQ(game->VehicleList->GetSize(), 2);

  // A vehicle that is an item is carried: the stack takes it.
  raft->Def->ItemDef = 2;
  EXPECT_EQ(Run({"10 Util -EXITVEHICLE"}), 0);
  std::vector<std::string> expected =
      Failed("SCRIPT ERROR (Util -EXITVEHICLE): Could not get item object for secondary vehicle", 0);
  expected.insert(expected.begin(), "ERROR (GetInvItemObj): Could not get item: 2");
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(pc()->Vehicle, raft);
  // Item 2 now exists with a quantity of 0, and its type must be that of a vehicle. Taking the
  // raft brings the quantity to 1.
  Inventory({{1, 0}, {2, 0}});
  ItemDef(2)->Type = kItemTypeVehicle;
  EXPECT_EQ(Run({"1 Util -EXITVEHICLE"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{});
  EXPECT_EQ(pc()->Vehicle, nullptr);
  CGItem* stack = game->GetInvItemObj(2);
  EXPECT_EQ(stack->Quantity, 1);
  // The two pointers have different types, so they are compared as plain addresses: the stack
  // holds the raft itself and not a copy.
  EXPECT_EQ(static_cast<void*>(stack->Contents), static_cast<void*>(raft));
  // A stack holds one vehicle: a second one stays aboard.
  CGVehicle* second = Board();
  EXPECT_EQ(Run({"10 Util -EXITVEHICLE"}), 0);
  expected = Failed("SCRIPT ERROR (Util -EXITVEHICLE): Could not apply inventory item", 0);
  expected.insert(expected.begin(), "ERROR (ApplyIncInvItem): Item already holds a vehicle");
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(pc()->Vehicle, second);
  // The refused exit must not have counted the second vehicle into the stack.
  EXPECT_EQ(stack->Quantity, 1);
  // The definition belongs to the game and not to this test's vehicles, so it gets its former
  // value back.
  raft->Def->ItemDef = 0;
}

TEST_F(GameValueCommands, SaveBMapKeepsAlteredTilesInTheSave) {
  for (int keep = 0; keep <= 1; ++keep) {
    // Starts each round from a new game, so the altered tile of one round can't pass for a saved
    // one in the other.
    ASSERT_EQ(game->PrepNewGame(), 1);
    EXPECT_EQ(Run({"1 Set SAVEBMAP " + std::to_string(keep), "2 AlterTiles 7 3 3"}), 1);
    ASSERT_EQ(game->SaveCurrentGame(), 1);
    CGMap* loaded = nullptr;
    ASSERT_EQ(LoadCreateMap(&loaded, 1, 1), 1);
    // The loaded map is the test's to free. It is wrapped right after the load succeeded, so a
    // failing check further on doesn't leak it.
    std::unique_ptr<CGMap> owned(loaded);
    const auto* cells = reinterpret_cast<const uint16_t*>(loaded->Grid->data);
    // Cells are 16 bits wide and stored row by row, 8 to a row, so column 3 of row 3 is index 27.
    // With SAVEBMAP 0 the saved game must still show the land that was there before.
    EXPECT_EQ(cells[3 * 8 + 3], keep ? 7 : kLand) << keep;
  }
}

}  // namespace
