// The scripts' player actions over the item fixture: winning, looking,
// readying, wearing, picking up and choosing an amount.
#include "world/item_script_fixture.h"

namespace {

class ActionCommands : public ItemScriptTest {};

TEST_F(ActionCommands, WinAndLook) {
  ASSERT_EQ(Run({"1 Win"}), 1);
  EXPECT_EQ(game->Won, 1);
  // No creature: nothing; the creature definition's text; the NPC's first.
  ASSERT_EQ(Run({"1 Look"}), 1);
  EXPECT_TRUE(Out().empty());
  CGCreatureDef def;
  SetOwnedString(&def.Look, "A tall guard.");
  CGNPCDef npc;
  CGCreature guard;
  guard.Def = &def;
  game->ScriptTarget = &guard;
  ASSERT_EQ(Run({"1 Look"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"[A tall guard.]"}));
  guard.NPCDef = &npc;
  ASSERT_EQ(Run({"1 Look"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"[A tall guard.]"}));  // the NPC has no text of its own
  SetOwnedString(&npc.Look, "Captain Orm.");
  ASSERT_EQ(Run({"1 Look"}), 1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"[Captain Orm.]"}));
  guard.NPCDef = nullptr;
  guard.Def = nullptr;
  game->ScriptTarget = nullptr;
}

TEST_F(ActionCommands, MoveStepsOrTakesTheIncompleteExit) {
  // -SIMPLE: N, E, S, W by the first letter; BACK against the last step.
  // The screen is locked with room to move: the screen cell follows.
  game->ScreenLocked = 1;
  game->LockCellX = 2;
  game->LockCellY = 2;
  game->LockLastColumn = 7;
  game->LockLastRow = 5;
  ASSERT_EQ(Run({"1 Move EAST -SIMPLE"}), 1);
  EXPECT_EQ(game->PartyX, 3);
  EXPECT_EQ(game->LockCellX, 3);
  EXPECT_EQ(game->TriggerScriptFlag, 1);
  ASSERT_EQ(Run({"1 Move BACK -SIMPLE -NOTRIG"}), 1);
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->TriggerScriptFlag, 0);
  ASSERT_EQ(Run({"1 Move NORTHWEST -SIMPLE", "2 Move SOUTH -SIMPLE", "3 Move S -SIMPLE"}), 1);
  EXPECT_EQ(game->PartyY, 3);
  EXPECT_EQ(pc().Creature->Y, 3);
  // Off the map: INC, and the script goes on.
  game->PartyY = game->MapHeight - 1;
  ClearPrintedLines();
  ASSERT_EQ(Run({"1 Move S -SIMPLE", "2 CheckState INC 9", "3 M \"no\"", "4 GOTO 0", "9 M \"inc\""}), 1);
  EXPECT_TRUE(Has(Out(), "inc"));
  EXPECT_EQ(game->PartyY, game->MapHeight - 1);
  // Before any step BACK does not move.
  game->LastMoveKind = 0;
  game->TriggerScriptFlag = 0;
  ASSERT_EQ(Run({"1 Move BACK"}), 1);
  EXPECT_EQ(game->TriggerScriptFlag, 1);
  EXPECT_EQ(Run({"1 Move UP"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Move): Invalid direction UP"));
  EXPECT_EQ(Run({"1 Move N -FAST"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Move): Invalid option: -FAST"));
}

TEST_F(ActionCommands, PassRunsTheTurnsWithPausesBetween) {
  const int before = Turns();
  const uint32_t start = win::headless::Now();
  ASSERT_EQ(Run({"1 Pass 3"}), 1);
  EXPECT_EQ(Turns(), before + 3);
  EXPECT_EQ(win::headless::Now() - start, 500u);
  ASSERT_EQ(Run({"1 Pass"}), 1);
  EXPECT_EQ(Turns(), before + 4);
  for (const char* n : {"0", "32"}) {
    EXPECT_EQ(Run({std::string("1 Pass ") + n}), 0);
    EXPECT_TRUE(Has(Out(), std::string("SCRIPT ERROR (Pass): Argument out of range (") + n + ")"));
  }
  EXPECT_EQ(Turns(), before + 4);
}

TEST_F(ActionCommands, ViewVerifyJumpsWhenTheViewMapCannotBeShown) {
  // This game has no view map: -VERIFY goes to the tag set before it.
  ASSERT_EQ(game->IsViewMapAvailable(), 0);
  EXPECT_EQ(Branch("View -VERIFY -ITAG 9"), "no");
  EXPECT_EQ(Branch("View -ITAG 9 -VERIFY"), "yes");
  EXPECT_EQ(Branch("View -ITAG !9 -POWER 1 -VERIFY"), "yes");
  EXPECT_EQ(Branch("View"), "no");
  const std::pair<const char*, const char*> errors[] = {
      {"View -ITAG 8 -VERIFY", "SCRIPT ERROR (View): Invalid tag 8"},
      {"View -ITAG", "SCRIPT ERROR (View -ITAG): Argument underrun"},
      {"View -POWER", "SCRIPT ERROR (View -POWER): Argument underrun"},
      {"View -LOOK", "SCRIPT ERROR (View): Invalid option: -LOOK"},
  };
  for (const auto& [command, message] : errors) {
    EXPECT_EQ(Run({std::string("1 ") + command}), 0) << command;
    EXPECT_TRUE(Has(Out(), message)) << command;
  }
}

TEST_F(ActionCommands, SelectAmountTakesANumberAboveZero) {
  struct Row {
    const char* typed;
    const char* branch;
    uint32_t amount;
  };
  const Row rows[] = {{"12", "no", 12}, {"", "yes", 12}, {"0", "yes", 12}, {"-3", "yes", 12}, {"5", "no", 5}};
  for (const Row& r : rows) {
    Keys(std::string(*r.typed ? std::string("type ") + r.typed + "\n" : "") + "key RETURN\n");
    EXPECT_EQ(Branch("SelectAmount 9 \"How many? \""), r.branch) << r.typed;
    EXPECT_EQ(game->ScriptValue2, r.amount) << r.typed;
  }
  EXPECT_EQ(Run({"1 SelectAmount"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (SelectAmount): Argument underrun"));
}

TEST_F(ActionCommands, ReadyAndWearOnlyWhatFits) {
  Give(kKey, 1);
  Give(kMail, 1);
  // Neither weapon, shield nor ammunition, or not held: nothing, and on.
  EXPECT_EQ(Branch("Ready 5"), "no");
  EXPECT_EQ(Branch("Ready 3"), "no");
  EXPECT_EQ(Branch("Wear 5"), "no");
  EXPECT_EQ(Run({"1 Ready"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Ready): Argument underrun"));
  EXPECT_EQ(Run({"1 Wear"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Wear): Argument underrun"));
  EXPECT_EQ(Run({"1 Buy 1 -STEAL"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Buy): Invalid option: -STEAL"));
}

class GetCommand : public ActionCommands {
 protected:
  // "inc" when Get took the incomplete exit, "on" when it went on.
  std::string Get(const std::string& args = "") {
    ClearPrintedLines();
    Run({"1 Get" + args, "2 CheckState INC 9", "3 M \"on\"", "4 GOTO 0", "9 M \"inc\""});
    const std::vector<std::string> lines = Out();
    return Has(lines, "inc") ? "inc" : Has(lines, "on") ? "on" : "";
  }
  CGVehicle* MapRaft(int16_t x, int16_t y) {
    CGVehicle* raft = game->CreateVehicle(1);
    EXPECT_NE(raft, nullptr);
    int32_t slot = 0;
    EXPECT_EQ(game->VehicleList->AddGrow(&slot, raft, 4), 1);
    raft->ObjID = static_cast<uint16_t>(slot);
    raft->X = x;
    raft->Y = y;
    EXPECT_NE(game->QMap->Add(x, y, kQMVehicle, raft->ObjID), nullptr);
    return raft;
  }
};

TEST_F(GetCommand, PicksUpTheTopItemWithItsContents) {
  CGItem* arrows = Ground(kArrow, 12);
  Ground(kSword, 1, 4, 3);
  game->ScriptObject.Set(ScriptObjectKind::Item, arrows);
  EXPECT_EQ(Get(), "on");
  ASSERT_NE(Held(kArrow), nullptr);
  EXPECT_EQ(Held(kArrow)->Quantity, 12);
  EXPECT_EQ(ItemsOnMap(), 1);
  EXPECT_EQ(game->QMap->GetTop(2, 2, 0), nullptr);
  EXPECT_EQ(game->RedrawPending, 1);
  // The script's own item went with it: the slot reads none.
  EXPECT_FALSE(game->ScriptObject.IsSet());
  EXPECT_EQ(Get(" -POS 4 3"), "on");
  ASSERT_NE(Held(kSword), nullptr);
  EXPECT_EQ(ItemsOnMap(), 0);
  // A raft's item form keeps the vehicle it carries.
  CGItem* raftItem = Ground(kRaftItem, 1);
  CGVehicle* inside = game->CreateVehicle(1);
  raftItem->SetContents(kItemTypeVehicle, inside);
  EXPECT_EQ(Get(), "on");
  ASSERT_NE(Held(kRaftItem), nullptr);
  EXPECT_EQ(Held(kRaftItem)->Contents, inside);
  EXPECT_EQ(Held(kRaftItem)->ContentsKind, kItemTypeVehicle);
}

TEST_F(GetCommand, PicksUpAVehicleThatLivesOnInsideItsItem) {
  CGVehicle* raft = MapRaft(2, 2);
  EXPECT_EQ(Get(), "on");
  ASSERT_NE(Held(kRaftItem), nullptr);
  EXPECT_EQ(Held(kRaftItem)->Quantity, 1);
  EXPECT_EQ(Held(kRaftItem)->Contents, raft);
  EXPECT_EQ(RecordAt<CGVehicle>(game->VehicleList, raft->ObjID), nullptr);
  EXPECT_EQ(game->QMap->GetTop(2, 2, 0), nullptr);
  // A second raft cannot join the stack that holds the first: it stays.
  CGVehicle* second = MapRaft(2, 2);
  Run({"1 Get"});
  EXPECT_EQ(RecordAt<CGVehicle>(game->VehicleList, second->ObjID), second);
  EXPECT_NE(game->QMap->GetTop(2, 2, kQMVehicle), nullptr);
}

TEST_F(GetCommand, NothingOrTooMuchTakesTheIncompleteExit) {
  // An empty cell, and cells just off each side of the grid.
  EXPECT_EQ(Get(), "inc");
  for (const char* pos : {" -POS -1 0", " -POS 0 -1", " -POS 8 0", " -POS 0 6"}) {
    EXPECT_EQ(Get(pos), "inc") << pos;
  }
  EXPECT_EQ(Get(" -POS 7 5"), "inc");
  // Over the limit: the whole quantity stays on the map.
  D(kArrow).Max = 20;
  Give(kArrow, 10);
  Ground(kArrow, 11);
  EXPECT_EQ(Get(), "inc");
  EXPECT_EQ(Held(kArrow)->Quantity, 10);
  EXPECT_EQ(ItemsOnMap(), 1);
}

TEST_F(GetCommand, RefusesOtherKindsAndBadArguments) {
  game->QMap->Add(2, 2, kQMCreature, 1);
  EXPECT_EQ(Run({"1 Get"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Get): Invalid type 1"));
  EXPECT_EQ(Run({"1 Get -POS 2"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Get -POS): Argument underrun"));
  EXPECT_EQ(Run({"1 Get -HERE"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (Get): Invalid option: -HERE"));
}

}  // namespace
