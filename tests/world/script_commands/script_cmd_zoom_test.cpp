// The scripts' zoom-map commands: the tests of the fight's state and the
// enemy left behind on the outer map.
#include "data/maps/placed_objects.h"
#include "support/text_match.h"
#include "world/maps/q_map.h"
#include "world/zoom/zoom_fight.h"
#include "world/zoom_script_fixture.h"

namespace {

using testsupport::Has;

class ZoomCommands : public ZoomScriptTest {
 protected:
  CGCreature* Creature(int position) const {
    return position <= game->CreatureList->GetSize() ? static_cast<CGCreature*>(game->CreatureList->Get(position))
                                                     : nullptr;
  }
};

TEST_F(ZoomCommands, AScriptOpensAZoomMapFillsItAndWinsIt) {
  ASSERT_EQ(game->ZoomAttackOn, 1);
  game->ZMEncKey = 9;
  game->MapEntryTurn = 1;
  EXPECT_FALSE(FrameShows(kZoomTile));
  EXPECT_EQ(Run({"10 EnterZM -REDRAW", "20 CreateZMEnemies -CTYPE 1 -DIRPOS E", "30 CheckZoom ACTIVE 50",
                 "40 M inactive", "45 BREAK", "50 M active"}),
            1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"active"});
  // The zoom map at the party's cell stands for no outer creature.
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->OnZoomMap, 1);
  EXPECT_EQ(game->ZMEncKey, 0);
  EXPECT_EQ(game->MapEntryTurn, 0);
  EXPECT_EQ(game->ExitMap1.Map, 1);
  EXPECT_EQ(game->ExitMap1.X, 2);
  EXPECT_EQ(game->ExitMap1.Y, 2);
  EXPECT_TRUE(FrameShows(kZoomTile));  // redrawn once its scripts had run
  // One rat (no encounter group, one of the scenario's zoom enemies) on the east side.
  EXPECT_EQ(game->EncGroup, 1);
  EXPECT_EQ(game->ScriptValue1, 1);
  ASSERT_NE(Creature(1), nullptr);
  EXPECT_EQ(Creature(1)->DefID, 1);
  EXPECT_GE(Creature(1)->X, game->MapWidth - 2);

  // Its death wins the fight: back on the outer map, the player's command ends.
  game->SkipCommandEnd = 0;
  EXPECT_EQ(Run({"10 CreatureDamage 1 DEATH -NOFX", "20 M after"}), 1);
  const std::vector<std::string> printed = Printed();
  EXPECT_TRUE(Has(printed, "Victory!"));
  EXPECT_EQ(game->SkipCommandEnd, 1);
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->EncGroup, 0);
  EXPECT_EQ(game->OnZoomMap, 0);
}

class ZoomStartScript : public ZoomCommands {
 protected:
  std::string ZoomMapKeys() const override { return "STARTSCRIPT: 6\n"; }
};

TEST_F(ZoomStartScript, AsksWhatTheZoomMapWasOpenedFor) {
  Script(6, {"10 CheckZM ETerrain 6 40", "20 M \"on dry land\"", "30 BREAK", "40 CheckZM PTerrain 5 60", "50 BREAK",
             "60 CheckZM TTile 1 80", "70 BREAK", "80 M \"by the water\""});
  EXPECT_EQ(Run({"10 EnterZM -ETERRAIN WATER"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"by the water"});
  // The context is gone with the start scripts.
  EXPECT_TRUE(FailsWith("CheckZM TTile 1 100", "SCRIPT ERROR (CheckZM): Script target object undefined"));
  ASSERT_EQ(Run({"10 ExitZM"}), 1);
  Printed();
  EXPECT_EQ(Run({"10 EnterZM"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"on dry land"});
}

TEST_F(ZoomCommands, EnterZMWithoutRedrawLeavesTheViewToItsScripts) {
  EXPECT_EQ(Run({"10 EnterZM"}), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_FALSE(FrameShows(kZoomTile));
  EXPECT_EQ(game->EncGroup, 0);  // no enemies yet
}

TEST_F(ZoomCommands, EnterZMThatCannotStart) {
  // A fixed zoom map whose definitions file is missing: the party stays.
  EXPECT_TRUE(FailsWith("EnterZM -DEFFILE 7", "SCRIPT ERROR (EnterZM): Could not start static ZM"));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->ExitMap1.Map, 0);
  // In the first person a generated one, whatever -DEFFILE and -ETERRAIN say.
  game->DisplayMode = 2;
  EXPECT_TRUE(FailsWith("EnterZM -DEFFILE 0 -ETERRAIN LAND", "SCRIPT ERROR (EnterZM): Could not start dynamic ZM"));
  game->DisplayMode = 1;
  EXPECT_EQ(game->CurrentMapID(), 1);
}

TEST_F(ZoomCommands, EnterZMInTheFirstPersonGeneratesTheZoomMap) {
  dir.Write("dynmapdef0.dat", "DEFS: 0 7 7\nFLOOR: 4\nWALL: 3\n");
  game->DisplayMode = 2;
  game->Facing = 1;
  // A fixed zoom map of file 7 could not start; the generated one ignores it.
  EXPECT_EQ(Run({"10 EnterZM -DEFFILE 7 -ETERRAIN WATER", "20 CreateZMEnemies -CTYPE 1 -DIRPOS N"}), 1);
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(game->OnZoomMap, 1);
  EXPECT_EQ(game->MapWidth, 7);
  EXPECT_EQ(game->ExitMap1.Map, 1);
  EXPECT_EQ(game->ZMFacing, 1);  // kept for the way back
  EXPECT_EQ(game->EncGroup, 1);
  game->Facing = 3;
  EXPECT_EQ(Run({"10 ExitZM"}), 1);
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->Facing, 1);
  EXPECT_EQ(game->EncGroup, 0);
  game->DisplayMode = 1;
}

TEST_F(ZoomCommands, ExitZMEndsTheBattleAndRunsTheOuterMapsStartScript) {
  Script(5, {"10 CheckZoom ACTIVE 30", "20 M \"outer start\"", "25 BREAK", "30 M \"still active\""});
  game->MapGameData->StartScript = 5;
  ASSERT_EQ(Run({"10 EnterZM", "20 CreateZMEnemies -CTYPE 1"}), 1);
  ASSERT_EQ(game->EncGroup, 1);
  Printed();
  game->ZMFacing = 2;
  game->Facing = 0;
  EXPECT_EQ(Run({"10 ExitZM", "20 CheckZoom ACTIVE 40", "30 M over", "35 BREAK", "40 M active"}), 1);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"outer start", "over"}));
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_EQ(game->Facing, 2);
  EXPECT_EQ(game->ZMFacing, 255);
  EXPECT_EQ(game->EncGroup, 0);
  EXPECT_EQ(game->RedrawPending, 1);
  EXPECT_EQ(game->PartyX, 2);
  EXPECT_EQ(game->PartyY, 2);
}

TEST_F(ZoomCommands, InitZMEnemiesCountsTheEnemiesOnTheMap) {
  ASSERT_EQ(Run({"10 EnterZM", "20 CreateZMEnemies -CTYPE 1 -POS 0 0 1 0 2 0 3 0"}), 1);
  // Put three rats and an ally there by hand.
  for (int16_t x = 0; x < 4; ++x) ASSERT_NE(game->CreateApplyCreature(1, x, 1, 0), nullptr);
  int ally = 0;
  for (int p = 1; p <= game->CreatureList->GetSize(); ++p)
    if (Creature(p)) ally = p;
  Creature(ally)->TargetFlags |= 0x08;
  const int all = game->CreatureList->GetCount();
  EXPECT_EQ(Run({"10 InitZMEnemies COUNT -TYPECOUNT 3"}), 1);
  EXPECT_EQ(game->EncGroup, all - 1);
  EXPECT_EQ(game->EncCount, 3);
  EXPECT_EQ(game->ZMOrigTotal, all - 1);
  EXPECT_EQ(Run({"10 InitZMEnemies 2"}), 1);
  EXPECT_EQ(game->EncGroup, 2);
  EXPECT_EQ(game->EncCount, 1);
}

TEST_F(ZoomCommands, CreateZMEnemiesAtListedPositions) {
  ASSERT_EQ(Run({"10 EnterZM", "20 CreateZMEnemies -POSDEF 50 -CTYPE 1", "30 BREAK", "50 M 1 1 3 2"}), 1);
  EXPECT_EQ(game->EncGroup, 1);  // one enemy, at the first position from the north-west corner
  EXPECT_EQ(game->CreatureList->GetCount(), 1);
  ASSERT_NE(Creature(1), nullptr);
  EXPECT_EQ(Creature(1)->X, 1);
  EXPECT_EQ(Creature(1)->Y, 1);
  EXPECT_TRUE(FailsWith("CreateZMEnemies -CTYPE 99", "SCRIPT ERROR (CreateZMEnemies): Create failed"));
}

TEST_F(ZoomCommands, AFledEnemyLeftOnTheOuterMapTakesTheFightOn) {
  ASSERT_EQ(Run({"10 EnterZM", "20 CreateZMEnemies -CTYPE 1", "30 SetZMRetreat -CREATURE TARGET -CREATURE TARGET"}), 1);
  EXPECT_EQ(Outer()->Creatures->GetCount(), 2);
  EXPECT_EQ(game->ZMEncKey, 2);
  Printed();
  // The party retreats: the group keyed by the second creature chases it.
  ASSERT_EQ(game->ZoomMapRetreat(1), 1);
  EXPECT_EQ(game->CurrentMapID(), 1);
  EXPECT_TRUE(Has(Printed(), "The rat group chases you!"));
  CGCreature* second = Creature(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->X, 2);
  EXPECT_EQ(second->Y, 2);
  // Attacked again, it brings the rat left on the zoom map.
  ASSERT_EQ(game->EnterZoomMap(second->X, second->Y, second, 1), 1);
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->EncGroup, 1);
  EXPECT_EQ(game->ZMEncKey, 2);
}

TEST_F(ZoomCommands, CheckZoomStates) {
  struct Case {
    uint8_t attack;
    uint16_t group;
    std::string line;
    std::string to;
  };
  const Case cases[] = {
      {0, 0, "CheckZoom ACTIVE 100", "next"},      {0, 3, "CheckZoom ACTIVE 100", "100"},
      {0, 0, "CheckZoom !ACTIVE 100", "100"},      {0, 3, "CheckZoom !ACTIVE 100", "next"},
      {1, 0, "CheckZoom ATTACKTYPE 100", "100"},   {0, 3, "CheckZoom ATTACKTYPE 100", "next"},
      {1, 0, "CheckZoom !ATTACKTYPE 100", "next"}, {0, 3, "CheckZoom ACTIVE 0", "end"},
  };
  for (const Case& c : cases) {
    game->ZoomAttackOn = c.attack;
    game->EncGroup = c.group;
    EXPECT_EQ(Branch(c.line), c.to) << c.line;
  }
  game->EncGroup = 0;
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"CheckZoom active 100", "SCRIPT ERROR (CheckZoom): Invalid type \"active\""},
      {"CheckZoom !!ACTIVE 100", "SCRIPT ERROR (CheckZoom): Invalid type \"!ACTIVE\""},
      {"CheckZoom !ACTIVE 99", "SCRIPT ERROR (CheckZoom): Invalid tag 99"},
      {"CheckZoom ACTIVE", "SCRIPT ERROR (CheckZoom): Argument underrun"},
  };
  for (const auto& [line, message] : failures) {
    EXPECT_EQ(Run({"10 " + line, "20 M next"}), 0) << line;
    EXPECT_EQ(Printed(), Failed(message, 0)) << line;
  }
}

TEST_F(ZoomCommands, CheckZMReadsTheFightBeingSetUp) {
  EXPECT_TRUE(FailsWith("CheckZM TTile 5 100", "SCRIPT ERROR (CheckZM): Script target object undefined"));
  // Another family's record in the slot is no zoom-map context.
  int item = 0;
  game->ScriptObject.Set(ScriptObjectKind::Item, &item);
  EXPECT_TRUE(FailsWith("CheckZM TTile 5 100", "SCRIPT ERROR (CheckZM): Script target object undefined"));
  ZMContext context{5, 6, 300};
  game->ScriptObject.Set(ScriptObjectKind::ZoomMapEntry, &context);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CheckZM PTerrain 5 100", "100"}, {"CheckZM PTerrain 6 100", "next"}, {"CheckZM ETerrain 6 100", "100"},
      {"CheckZM TTile 300 100", "100"},  {"CheckZM TTile 65836 100", "100"}, {"CheckZM TTile 5 100", "next"},
      {"CheckZM ETerrain 6 0", "end"},
  };
  for (const auto& [line, to] : cases) EXPECT_EQ(Branch(line), to) << line;
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"CheckZM TTile 300", "SCRIPT ERROR (CheckZM): Argument underrun"},
      {"CheckZM TTILE 300 100", "SCRIPT ERROR (CheckZM): Invalid type \"TTILE\""},
      {"CheckZM TTile 300 99", "SCRIPT ERROR (CheckZM): Invalid tag 99"},
  };
  for (const auto& [line, message] : failures) EXPECT_TRUE(FailsWith(line, message)) << line;
  game->ScriptObject.Clear();
}

TEST_F(ZoomCommands, InitZMEnemiesOptions) {
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"InitZMEnemies", "SCRIPT ERROR (InitZMEnemies): Argument underrun"},
      {"InitZMEnemies 3 -CREATURE", "SCRIPT ERROR (InitZMEnemies -CREATURE): Argument underrun"},
      {"InitZMEnemies 3 -TYPECOUNT", "SCRIPT ERROR (InitZMEnemies -TYPECOUNT): Argument underrun"},
      {"InitZMEnemies COUNT -typecount 2", "SCRIPT ERROR (InitZMEnemies): Invalid option: -typecount"},
  };
  for (const auto& [line, message] : failures) EXPECT_TRUE(FailsWith(line, message)) << line;
  EXPECT_EQ(Run({"10 InitZMEnemies 3 -CREATURE 12 -TYPECOUNT 2"}), 1);
  EXPECT_EQ(game->ScriptValue1, 12);
  EXPECT_EQ(game->EncCount, 2);
  EXPECT_EQ(game->RedrawPending, 0);
}

TEST_F(ZoomCommands, EnterZMOnlyWhereZoomFightsAre) {
  game->ZoomAttackOn = 0;
  EXPECT_TRUE(FailsWith("EnterZM", "SCRIPT ERROR (EnterZM): ZM not enabled on this map"));
  game->ZoomAttackOn = 1;
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"EnterZM -DEFFILE", "SCRIPT ERROR (EnterZM -DEFFILE): Argument underrun"},
      {"EnterZM -REDRAW -ETERRAIN", "SCRIPT ERROR (EnterZM -ETERRAIN): Argument underrun"},
      {"EnterZM -redraw", "SCRIPT ERROR (EnterZM): Invalid option: -redraw"},
  };
  for (const auto& [line, message] : failures) EXPECT_TRUE(FailsWith(line, message)) << line;
}

TEST_F(ZoomCommands, ExitZMOffAZoomMapFails) {
  game->ZMFacing = 2;
  EXPECT_TRUE(FailsWith("ExitZM", "SCRIPT ERROR (ExitZM): ZoomMapExit failed"));
  // The kept facing was taken all the same.
  EXPECT_EQ(game->Facing, 2);
  EXPECT_EQ(game->ZMFacing, 255);
}

TEST_F(ZoomCommands, SetZMRetreatLeavesEachCreatureAtTheReturnCell) {
  LeaveOuterMap(3, 4);
  game->ScriptValue1 = 0x10001;  // TARGET reads the low 16 bits
  game->DisplayMode = 1;
  EXPECT_EQ(Run({"10 SetZMRetreat -CREATURE 1 -CREATURE TARGET", "20 M done"}), 1);
  EXPECT_EQ(Printed(), std::vector<std::string>{"done"});
  CMapBuffer* b = Outer();
  ASSERT_EQ(b->Creatures->GetCount(), 2);
  for (int p = 1; p <= 2; ++p) {
    CGCreature* c = OuterCreature(p);
    ASSERT_NE(c, nullptr) << p;
    EXPECT_EQ(c->DefID, 1);
    EXPECT_EQ(c->ObjID, p);
    EXPECT_EQ(c->X, 3);
    EXPECT_EQ(c->Y, 4);
    EXPECT_EQ(c->AnchorX, 3);
    EXPECT_EQ(c->AnchorY, 4);
    EXPECT_EQ(c->Delay, 1);  // no terrain information slows it
    EXPECT_EQ(c->CrFlags2 & CGCreature::kNoGroupRewards, CGCreature::kNoGroupRewards);
  }
  // The second lies on top and stands for the fight.
  QMapEntry* top = b->QMap->GetTop(3, 4, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Kind, kQMCreature);
  EXPECT_EQ(top->ID, 2);
  EXPECT_EQ(game->ZMEncKey, 2);
  EXPECT_EQ(OuterOverlay(3, 4), kRatTile);
  // Nothing of it reached the zoom map, and the view's mode is the same.
  EXPECT_EQ(game->CreatureList->GetCount(), 0);
  EXPECT_EQ(game->DisplayMode, 1);
  EXPECT_EQ(game->RedrawPending, 0);
}

TEST_F(ZoomCommands, SetZMRetreatFailures) {
  const std::string prefix = "SCRIPT ERROR (SetZMRetreat -CREATURE): ";
  // Before any map was left behind.
  EXPECT_TRUE(FailsWith("SetZMRetreat -CREATURE 1", prefix + "Could not get exit map"));
  // A return map that was not kept in memory.
  game->PushReturnMap(7, 1, 1);
  EXPECT_TRUE(FailsWith("SetZMRetreat -CREATURE 1", prefix + "Could not get map buffer"));
  game->PopReturnMap();

  LeaveOuterMap(3, 4);
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"SetZMRetreat", "SCRIPT ERROR (SetZMRetreat): Argument underrun"},
      {"SetZMRetreat -CREATURE", "SCRIPT ERROR (SetZMRetreat -CREATURE): Argument underrun"},
      {"SetZMRetreat -creature 1", "SCRIPT ERROR (SetZMRetreat): Invalid option: -creature"},
      {"SetZMRetreat -CREATURE 99", prefix + "Could not create creature object for type 99"},
  };
  for (const auto& [line, message] : failures) EXPECT_TRUE(FailsWith(line, message)) << line;
  EXPECT_EQ(Outer()->Creatures->GetCount(), 0);

  // The first creature stays done when the second option fails.
  EXPECT_TRUE(FailsWith("SetZMRetreat -CREATURE 1 -TARGET", "SCRIPT ERROR (SetZMRetreat): Invalid option: -TARGET"));
  EXPECT_EQ(Outer()->Creatures->GetCount(), 1);

  // A full list keeps its creatures and takes no more.
  CVPList* list = Outer()->Creatures;
  std::vector<CGCreature*> fillers;
  for (int p = 2; p <= list->GetSize(); ++p) {
    fillers.push_back(new CGCreature);
    list->Set(p, fillers.back());
  }
  EXPECT_TRUE(FailsWith("SetZMRetreat -CREATURE 1", prefix + "Could not add to list"));
  for (int p = 2; p <= list->GetSize(); ++p) list->Set(p, nullptr);
  for (CGCreature* c : fillers) delete c;
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(game->ZMEncKey, 1);
}

TEST_F(ZoomCommands, SetZMRetreatOffTheOuterMapLeavesNothingThere) {
  // A return cell beyond the outer map's edge: the creature that reached
  // the list is taken out again, and the fight keeps its key.
  LeaveOuterMap(8, 2);
  game->ZMEncKey = 5;
  EXPECT_TRUE(FailsWith("SetZMRetreat -CREATURE 1", "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not add to qmap"));
  EXPECT_EQ(Outer()->Creatures->GetCount(), 0);
  EXPECT_EQ(game->ZMEncKey, 5);
  // Its slot is free for the next.
  game->PopReturnMap();
  game->PushReturnMap(1, 7, 5);
  EXPECT_EQ(Run({"10 SetZMRetreat -CREATURE 1"}), 1);
  ASSERT_NE(OuterCreature(1), nullptr);
  EXPECT_EQ(OuterCreature(1)->X, 7);
  EXPECT_EQ(game->ZMEncKey, 1);
}

}  // namespace
