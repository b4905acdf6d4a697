// The creature and NPC definition commands, the map's creatures that use
// the definitions, and the reverse list's undoing of the creations. The rat
// (object 1, definition 1) stands at (2, 2), the bat (object 2, definition
// 2, NPC Tom) at (4, 3).
#include "world/maps/map_buffer.h"
#include "world/runtime_edit_fixture.h"

namespace {

using testsupport::Has;

// The tests share a few fixture helpers. Line runs one command, returns 1 or 0, and leaves what
// was printed in printed. Entries counts the reverse records and Revert undoes them. CDef and NDef
// look up a definition by ID and give null for an empty ID.
class DefCommands : public RuntimeEditTest {};

TEST_F(DefCommands, CreateCreatureDefFillsItsFieldsAndTheRevertRemovesIt) {
  const CGCreatureDef* rat = CDef(1);
  // -COPY fills the new definition first and the later options overwrite single fields, so HP
  // becomes 30 while AB and Tile, which are not named, still equal the rat's.
  ASSERT_EQ(Line("CreateCreatureDef 3 -COPY 1 -NAME \"Dire Rat\" -HP 30"), 1);
  const CGCreatureDef* dire = CDef(3);
  ASSERT_NE(dire, nullptr);
  EXPECT_STREQ(dire->Name, "Dire Rat");
  EXPECT_EQ(dire->DefID, 3);
  EXPECT_EQ(dire->HP, 30);
  EXPECT_EQ(dire->AB, rat->AB);
  EXPECT_EQ(dire->Tile, rat->Tile);
  // ID 3 was empty before, so there is no former definition to save. The record is of the remove
  // kind, and undoing it leaves the ID empty again.
  ASSERT_EQ(Entries(), 1);
  EXPECT_EQ(Entry(0)->Kind, kTCCreatureDef);
  EXPECT_EQ(Entry(0)->RevType, kTCRemove);
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(CDef(3), nullptr);

  // Every option reaches its own field.
  ASSERT_EQ(Line("CreateCreatureDef 3 -TILE 7 -VTILE 8 -TCAP WATER -AI 3 -HP 11 -AC 12 -AB 13 -DAMAGE 2d6+1 "
                 "-XP 500 -TREASURE 14 -SAVES 1 2 3 -RESISTANCE 15 -AREFFECT 16 -RANGE 17 -RANGEFX 18 -ADELAY 19 "
                 "-FEARLESS -TYPE 20 -PLEVEL 21 -EPOWER 22 -KILLSCRIPT 23 -EGROUP 24 -TEMPDEF -NOREV"),
            1);
  // Neighbouring options get different numbers, so a value that lands in the wrong field shows up
  // as a mismatch here.
  const CGCreatureDef* d = CDef(3);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Tile, 7);
  EXPECT_EQ(d->VTile, 8);
  // -TCAP takes a word, not a number: WATER is stored as 6.
  EXPECT_EQ(d->TCap, 6);
  EXPECT_EQ(d->AIMode, 3);
  EXPECT_EQ(d->HP, 11);
  EXPECT_EQ(d->AC, 12);
  EXPECT_EQ(d->AB, 13);
  EXPECT_EQ(d->Damage[0], 2);
  EXPECT_EQ(d->Damage[1], 6);
  EXPECT_EQ(d->Damage[2], 1);
  EXPECT_EQ(d->XP, 500);
  EXPECT_EQ(d->Treasure, 14);
  EXPECT_EQ(d->Saves[0], 1);
  EXPECT_EQ(d->Saves[1], 2);
  EXPECT_EQ(d->Saves[2], 3);
  EXPECT_EQ(d->Resistance, 15);
  EXPECT_EQ(d->AREffect, 16);
  EXPECT_EQ(d->Range, 17);
  EXPECT_EQ(d->RangeFX, 18);
  EXPECT_EQ(d->AttackDelay, 19);
  // Compared as a whole, not by mask, so a stray second flag would fail too.
  EXPECT_EQ(d->CombatFlags, CGCreatureDef::kFearless);
  EXPECT_EQ(d->CType[0], 20);
  EXPECT_EQ(d->PLevel, 21);
  EXPECT_EQ(d->EPower, 22);
  EXPECT_EQ(d->KillScript, 23);
  EXPECT_EQ(d->EGroup, 24);
  EXPECT_EQ(d->DefFlags, CGCreatureDef::kTemporary);
  // -NOREV creates without a record. Definition 3 therefore stays in the list, which the -REPLACE
  // lines below need: replacing an empty ID is an error.
  EXPECT_EQ(Entries(), 0);

  // -DAMAGE sets what it reads.
  ASSERT_EQ(Line("CreateCreatureDef 3 -DAMAGE 3 -REPLACE -NOREV"), 1);
  // "3" holds only the first of the three damage numbers; nothing is copied here, so the second is
  // 0.
  EXPECT_EQ(CDef(3)->Damage[0], 3);
  EXPECT_EQ(CDef(3)->Damage[1], 0);
  ASSERT_EQ(Line("CreateCreatureDef 3 -COPY 1 -DAMAGE 4d8 -RANGE 2 -REPLACE -NOREV"), 1);
  EXPECT_EQ(CDef(3)->Damage[0], 4);
  EXPECT_EQ(CDef(3)->Damage[1], 8);
  // "4d8" has no bonus part, so 4 and 8 are written and the third number stays as -COPY took it
  // from the rat.
  EXPECT_EQ(CDef(3)->Damage[2], rat->Damage[2]);
  EXPECT_EQ(CDef(3)->Range, 2);
}

TEST_F(DefCommands, CreationFailures) {
  struct Case {
    const char* line;
    const char* error;
    bool stored;  // the definition stays in the list and recorded
  };
  // The rows marked false fail before the definition enters the list: a missing ID, an unknown
  // option, a missing source or an ID that does not fit. The rows marked true fail while an
  // option's value is read, when the definition is already stored and recorded.
  const Case cases[] = {
      {"CreateCreatureDef", "SCRIPT ERROR (CreateCreatureDef): Argument underrun", false},
      {"CreateCreatureDef 3 -BOGUS", "SCRIPT ERROR (CreateCreatureDef): Invalid option: -BOGUS", false},
      {"CreateCreatureDef 3 -COPY", "SCRIPT ERROR (CreateCreatureDef -COPY): Argument underrun", false},
      {"CreateCreatureDef 3 -COPY 4", "SCRIPT ERROR (CreateCreatureDef): Could not get copy def 4", false},
      {"CreateCreatureDef 3 -REPLACE", "SCRIPT ERROR (CreateCreatureDef): Could not get replace def 3", false},
      {"CreateCreatureDef 9", "SCRIPT ERROR (CreateCreatureDef): Could not add def 9 to list", false},
      {"CreateCreatureDef 3 -HP", "SCRIPT ERROR (CreateCreatureDef -HP): Argument underrun", true},
      {"CreateCreatureDef 3 -SAVES 1 2", "SCRIPT ERROR (CreateCreatureDef -SAVES): Argument underrun", true},
      {"CreateCreatureDef 3 -DAMAGE x", "SCRIPT ERROR (CreateCreatureDef -DAMAGE): Could not set damage \"x\"", true},
      {"CreateNPCDef", "SCRIPT ERROR (CreateNPCDef): Argument underrun", false},
      {"CreateNPCDef 3 -HP 3", "SCRIPT ERROR (CreateNPCDef): Invalid option: -HP", false},
      {"CreateNPCDef 3 -COPY 2", "SCRIPT ERROR (CreateNPCDef): Could not get copy def 2", false},
      {"CreateNPCDef 3 -REPLACE", "SCRIPT ERROR (CreateNPCDef): Could not get replace def 3", false},
      {"CreateNPCDef 3 -STORE", "SCRIPT ERROR (CreateNPCDef -STORE): Argument underrun", true},
  };
  for (const Case& c : cases) {
    // rfind from position 0 is a prefix test. Both commands use ID 3, so the command's name
    // decides which list is searched.
    const bool npc = std::string(c.line).rfind("CreateNPCDef", 0) == 0;
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_EQ(printed, Failed(c.error)) << c.line;
    const bool stored = npc ? NDef(3) != nullptr : CDef(3) != nullptr;
    EXPECT_EQ(stored, c.stored) << c.line;
    EXPECT_EQ(Entries(), c.stored ? 1 : 0) << c.line;
    // Revert returns 1 even with nothing recorded. It also empties ID 3 again; otherwise a
    // definition stored by one row would still be found, and its record counted, in the next.
    EXPECT_EQ(Revert(), 1);
  }
}

TEST_F(DefCommands, ReplaceUpdatesTheCreaturesOnceAndTheRevertBringsTheFormerBack) {
  CGCreatureDef* rat = CDef(1);
  CGCreature* c = Creature(1);
  ASSERT_EQ(c->Def, rat);
  ASSERT_EQ(Line("CreateCreatureDef 1 -COPY 1 -HP 30 -REPLACE"), 1);
  EXPECT_EQ(c->Def, CDef(1));
  EXPECT_EQ(c->CurHP, 30);
  // The first replacement marks both sides: the creature as using a temporary replacement and the
  // definition as being one.
  EXPECT_TRUE(c->CrFlags2 & CGCreature::kTempRepDef);
  EXPECT_TRUE(CDef(1)->DefFlags & CGCreatureDef::kTempReplacement);
  // 20 differs from both definitions' hit points, so a second taking would show as 50 below.
  c->CurHP = 20;  // wounded
  ASSERT_EQ(Line("CreateCreatureDef 1 -COPY 1 -HP 50 -REPLACE"), 1);
  EXPECT_EQ(c->Def, CDef(1));
  EXPECT_EQ(c->CurHP, 20);  // the hit points are taken once
  // Not updated: the creature keeps the definition the record holds.
  CGCreatureDef* held = CDef(1);
  // The replaced definition must stay alive while a record holds it, because with -NOREPUPDATE the
  // creature goes on pointing at it.
  ASSERT_EQ(Line("CreateCreatureDef 1 -COPY 1 -REPLACE -NOREPUPDATE"), 1);
  EXPECT_EQ(c->Def, held);
  // One call unwinds all three replacements, back to the very object the test began with, in the
  // list and in the creature.
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(CDef(1), rat);
  EXPECT_EQ(c->Def, rat);

  // Over a definition without -REPLACE: the record keeps the former one.
  ASSERT_EQ(Line("CreateCreatureDef 1 -COPY 2"), 1);
  ASSERT_EQ(Entries(), 1);
  EXPECT_EQ(Entry(0)->RevType, kTCPutBack);
  // The record holds the former object itself, not a copy, so pointers to it are good again after
  // the revert.
  EXPECT_EQ(Entry(0)->SavedObject, rat);
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(CDef(1), rat);

  // For good: the creatures of the map are linked to the new one.
  ASSERT_EQ(Line("CreateCreatureDef 1 -COPY 1 -NAME Mole -REPLACE -NOREV -NOREPUPDATE"), 1);
  // With -NOREV no record keeps the former definition, so the creature is relinked although
  // -NOREPUPDATE is given.
  EXPECT_EQ(c->Def, CDef(1));
  EXPECT_STREQ(c->Def->Name, "Mole");
}

TEST_F(DefCommands, ApplyDuringALoadOnlyRepointsElseItPlacesAgain) {
  CGCreature* c = Creature(1);
  // 1 is far from the new definition's 30, so it shows whether the hit points were left alone.
  c->CurHP = 1;
  // Set by hand to put the command in the state of a map load; it must be cleared before the
  // second half, which tests the other path.
  game->MapBeingLoaded = 1;
  ASSERT_EQ(Line("CreateCreatureDef 1 -COPY 1 -TILE 2 -HP 30 -APPLY"), 1);
  game->MapBeingLoaded = 0;
  EXPECT_EQ(c->Def, CDef(1));
  EXPECT_EQ(c->CurHP, 1);
  EXPECT_EQ(CreatureEntries(2, 2, 1), 1);
  // In a trigger the creature is placed again: still one entry, its new tile shown.
  c->CurHP = 0;
  ASSERT_EQ(Line("CreateCreatureDef 1 -COPY 1 -TILE 2 -HP 40 -APPLY"), 1);
  EXPECT_EQ(c->Def, CDef(1));
  // Outside a load the creature takes the definition's hit points: 0 becomes 40.
  EXPECT_EQ(c->CurHP, 40);
  EXPECT_EQ(CreatureEntries(2, 2, 1), 1);

  // A map's start script runs while its map is being loaded.
  MapData(2, "STARTSCRIPT: 2\nCLIST: 4\nC: 1 1 3 3 ; 5 0\nEND\n");
  std::string text = "SCRIPT: 1\n10 CreateCreatureDef 1 -COPY 1 -HP 60 -APPLY\nEND\n";
  dir.Write("script2.dat", text);
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  EXPECT_EQ(Creature(1)->Def, CDef(1));
  // The 5 comes from the creature's own line in the map data. The script's definition has 60, but
  // during the load only the pointer is changed.
  EXPECT_EQ(Creature(1)->CurHP, 5);
  EXPECT_EQ(CreatureEntries(3, 3, 1), 1);
  EXPECT_EQ(game->MapBeingLoaded, 0);
}

TEST_F(DefCommands, NoCreaturePointsAtADeletedDefinition) {
  // Map 1 is kept in memory while the party is on map 2.
  MapData(1, "GROUP: 5\nMBUFFER: 1\nCLIST: 4\nC: 1 1 2 2\nC: 2 2 4 3 ; 0 1\nEND\n");
  MapData(2, "GROUP: 5\nMBUFFER: 1\nCLIST: 4\nC: 1 2 1 1\nEND\n");
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  // Map 1 is entered again so that its new data is in use, then left for map 2. Both maps now have
  // a creature of definition 2: creature 1 here and creature 2 on map 1.
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
  game->ScriptTarget = Creature(1);
  ASSERT_EQ(Line("DeleteCreatureDef 2"), 1);
  // This is map 2's creature; the next line is about the one on map 1, which the party has left.
  // Both lists have to be checked before the definition goes.
  EXPECT_TRUE(Has(printed, "ERROR (VerifyCreatureList): Creature 1 has no definition 2; removed"));
  EXPECT_TRUE(Has(printed, "ERROR (VerifyCreatureList): Creature 2 has no definition 2; removed"));
  EXPECT_EQ(Creature(1), nullptr);
  // The script's target was the removed creature, so it must be cleared along with it.
  EXPECT_EQ(game->ScriptTarget, nullptr);
  EXPECT_EQ(CreatureEntries(1, 1, 1), 0);
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  // Creature 1 of map 1 uses definition 1 and survives; only creature 2 and its entry on the map
  // are gone.
  EXPECT_NE(Creature(1), nullptr);
  EXPECT_EQ(Creature(2), nullptr);
  EXPECT_EQ(CreatureEntries(4, 3, 2), 0);

  EXPECT_EQ(Line("DeleteCreatureDef 2"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (DeleteCreatureDef): Could not delete ID 2"));
  EXPECT_EQ(Line("DeleteNPCDef 2"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (DeleteNPCDef): Could not delete ID 2"));
}

TEST_F(DefCommands, CreateNPCDefFillsItsFieldsAndRelinksTheCreatures) {
  CGNPCDef* tom = NDef(1);
  CGCreature* bat = Creature(2);
  ASSERT_NE(tom, nullptr);
  ASSERT_EQ(bat->NPCDefID, 1) << bat->DefID;
  ASSERT_EQ(bat->NPCDef, tom);
  ASSERT_EQ(Line("CreateNPCDef 2 -COPY 1 -NAME Tim -LOOK Tall -SCONV Hello -CCONV 5 -STORE 6 -AI 2 -ANCHOR 3 "
                 "-NOCHECKREP -COMBATTALK -NOCOMBAT -HIDENAME"),
            1);
  const CGNPCDef* tim = NDef(2);
  ASSERT_NE(tim, nullptr);
  EXPECT_STREQ(tim->Name, "Tim");
  EXPECT_STREQ(tim->Look, "Tall");
  EXPECT_STREQ(tim->SConv, "Hello");
  EXPECT_EQ(tim->CConv, 5);
  EXPECT_EQ(tim->Store, 6);
  EXPECT_EQ(tim->AIMode, 2);
  EXPECT_EQ(tim->Anchor, 3);
  // Each of the four flag options sets one bit, which together make 0x0F.
  EXPECT_EQ(tim->NPCFlags, 0x0F);
  EXPECT_EQ(tim->Offer, nullptr);

  ASSERT_EQ(Line("CreateNPCDef 1 -COPY 1 -NAME Tam -REPLACE"), 1);
  // -REPLACE alone already relinks the bat; -APPLY below must do so too, without adding a second
  // entry to its cell.
  EXPECT_STREQ(bat->NPCDef->Name, "Tam");
  ASSERT_EQ(Line("CreateNPCDef 1 -COPY 1 -NAME Tum -REPLACE -APPLY"), 1);
  EXPECT_STREQ(bat->NPCDef->Name, "Tum");
  EXPECT_EQ(CreatureEntries(4, 3, 2), 1);
  // This undoes all three creations: ID 1 gets Tom's own object back, and ID 2, which was empty
  // before, is emptied.
  EXPECT_EQ(Revert(), 1);
  EXPECT_EQ(NDef(1), tom);
  EXPECT_EQ(bat->NPCDef, tom);
  EXPECT_EQ(NDef(2), nullptr);

  bat->DefID = 4;  // no such creature definition
  EXPECT_EQ(Line("CreateNPCDef 1 -COPY 1 -REPLACE -APPLY"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (CreateNPCDef -APPLY): Could not get definition 4"));
  bat->DefID = 2;
  // The creature's link is set to null, so it does not go on pointing at the deleted definition.
  ASSERT_EQ(Line("DeleteNPCDef 1"), 1);
  EXPECT_EQ(bat->NPCDef, nullptr);
}

TEST_F(DefCommands, ApplyCreatureTempDefsLeavesOneEntryACreature) {
  CGCreature* rat = Creature(1);
  CGCreature* bat = Creature(2);
  rat->CrFlags2 |= CGCreature::kTempDef;
  bat->CrFlags2 |= CGCreature::kTempDef;
  // Definition 4 does not exist. The bat's failure is printed, but the command still returns 1 and
  // the rat is handled.
  bat->DefID = 4;
  // The second run shows that applying again does not pile up entries for the same creature.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(Line("ApplyCreatureTempDefs"), 1);
    EXPECT_EQ(printed, (std::vector<std::string>{"SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition 4"}));
    EXPECT_EQ(rat->State, 0);
    EXPECT_EQ(CreatureEntries(2, 2, 1), 1);
  }
  bat->DefID = 2;
}

TEST_F(DefCommands, SwapCreatureIDRenumbersEachCreaturesOwnEntry) {
  // A gold piece lies on top of the rat.
  ASSERT_NE(game->QMap->Add(2, 2, kQMItem, 1), nullptr);
  CGCreature* rat = Creature(1);
  CGCreature* bat = Creature(2);
  ASSERT_EQ(Line("SwapCreatureID 1 2"), 1);
  EXPECT_EQ(Creature(2), rat);
  EXPECT_EQ(Creature(1), bat);
  // The objects change places in the list and ObjID follows the new position, as do the IDs of
  // their entries on the map.
  EXPECT_EQ(rat->ObjID, 2);
  EXPECT_EQ(bat->ObjID, 1);
  EXPECT_EQ(CreatureEntries(2, 2, 2), 1);
  EXPECT_EQ(CreatureEntries(2, 2, 1), 0);
  EXPECT_EQ(CreatureEntries(4, 3, 1), 1);
  // The item keeps its ID of 1 through the swap.
  EXPECT_EQ(game->QMap->GetTop(2, 2, kQMItem)->ID, 1);

  // To an empty position: the creature moves, its old place is left empty.
  ASSERT_EQ(Line("SwapCreatureID 2 4"), 1);
  EXPECT_EQ(Creature(4), rat);
  EXPECT_EQ(Creature(2), nullptr);
  EXPECT_EQ(CreatureEntries(2, 2, 4), 1);
  EXPECT_EQ(Line("SwapCreatureID 1"), 0);
  EXPECT_EQ(printed, Failed("SCRIPT ERROR (SwapCreatureID): Argument underrun"));
  EXPECT_EQ(Line("SwapCreatureID 1 9"), 0);
  // Only the first printed line is compared here.
  EXPECT_EQ(printed[0], "SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to 9");
}

}  // namespace
