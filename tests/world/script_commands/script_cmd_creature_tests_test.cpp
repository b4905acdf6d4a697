// The scripts' tests of creatures, map items and combat, over creatures in
// each state that matters: missing, off, peaceful, hostile, retreating,
// fearless, met and standing for a character.
#include "world/object_script_fixture.h"

namespace {

class CreatureTestCommands : public ObjectScriptTest {
 protected:
  // Creatures by slot: 1 peaceful (Villager), 2 hostile (Rat), 3 retreating
  // Rat, 4 fearless Guard (peaceful), 5 met Villager, 6 a Guard whose
  // definition stands for a character, 7 switched off (peaceful), 8 missing.
  void SetUp() override {
    ObjectScriptTest::SetUp();
    Enter(
        "CLIST: 8\nC: 1 2 0 1\nC: 2 1 1 1\nC: 3 1 2 1; 10 0 RETREAT\nC: 4 3 3 1\nC: 5 2 4 1\nMET\n"
        "C: 6 3 5 1\nC: 7 2 6 1\nCSTATEOFF\nEND\n"
        "ILIST: 4\nI: 1 1 3 3\nI: 2 2 5 3\nISTATEOFF\nEND\n");
    // Definitions: 3 (Guard) is fearless and of types 4 and 7; the
    // character's mark is put on a copy so that creature 4 keeps its own.
    CreatureDef(3)->CombatFlags |= CGCreatureDef::kFearless;
    CreatureDef(3)->CType[0] = 4;
    CreatureDef(3)->CType[1] = 7;
    pcDef.AIMode = 9;
    pcDef.Name = nullptr;
    Creature(6)->Def = &pcDef;
  }
  void TearDown() override {
    if (game && Creature(6)) Creature(6)->Def = CreatureDef(3);
    ObjectScriptTest::TearDown();
  }
  CGCreatureDef pcDef;
};

TEST_F(CreatureTestCommands, CheckCreatureAndCheckCreatureExOverEachState) {
  struct Row {
    const char* condition;
    const char* ex;  // CheckCreatureEx for creatures 1..8
  };
  const Row rows[] = {
      {"GONE", "nnnnnnny"},    {"!GONE", "yyyyyyyn"}, {"PEACEFUL", "ynnyyyyn"}, {"!PEACEFUL", "nyynnnny"},
      {"RETREAT", "nnynnnnn"}, {"ENEMY", "nyynnnnn"}, {"FEARLESS", "nnnynnnn"}, {"MET", "nnnnynnn"},
      {"!MET", "yyyynyyy"},    {"PC", "nnnnnynn"},    {"DEFID 2", "ynnnynyn"},  {"TYPE 7", "nnnynnnn"},
      {"!TYPE 7", "yyynyyyy"},
  };
  for (const Row& r : rows) {
    std::string got;
    for (int id = 1; id <= 8; ++id) {
      const std::string answer = Branch("CheckCreatureEx " + std::to_string(id) + " " + r.condition + " 9");
      got += answer == "yes" ? 'y' : answer == "no" ? 'n' : '?';
    }
    EXPECT_EQ(got, r.ex) << r.condition;
  }
  // CheckCreature's three words, its ! and the same creatures.
  struct Simple {
    const char* condition;
    const char* expected;
  };
  const Simple simple[] = {
      {"GONE", "nnnnnnny"},    {"!GONE", "yyyyyyyn"},    {"PEACEFUL", "ynnyyyyn"},
      {"RETREAT", "nnynnnnn"}, {"!RETREAT", "yynyyyyy"},
  };
  for (const Simple& s : simple) {
    std::string got;
    for (int id = 1; id <= 8; ++id) {
      const std::string answer = Branch("CheckCreature " + std::string(s.condition) + " " + std::to_string(id) + " 9");
      got += answer == "yes" ? 'y' : answer == "no" ? 'n' : '?';
    }
    EXPECT_EQ(got, s.expected) << s.condition;
  }
}

TEST_F(CreatureTestCommands, CreatureTestsFindTheirCreatureAndFailAsTheySay) {
  // 0 is the script's creature; TARGET the creature on the target cell,
  // none off the map.
  game->ScriptTarget = Creature(2);
  EXPECT_EQ(Branch("CheckCreatureEx 0 ENEMY 9"), "yes");
  game->ScriptTarget = nullptr;
  EXPECT_EQ(Branch("CheckCreatureEx 0 GONE 9"), "yes");
  game->ScriptObjectX = 1;
  game->ScriptObjectY = 1;
  EXPECT_EQ(Branch("CheckCreatureEx TARGET ENEMY 9"), "yes");
  game->ScriptObjectX = -3;
  EXPECT_EQ(Branch("CheckCreatureEx TARGET GONE 9"), "yes");
  // The first condition that holds jumps; the rest are not read.
  EXPECT_EQ(Branch("CheckCreatureEx 2 ENEMY FOO 9"), "yes");
  EXPECT_EQ(Branch("CheckCreatureEx 2 PC !GONE 9"), "yes");
  // Text tags: N for the next line with the ID.
  EXPECT_EQ(Branch("CheckCreatureEx 2 ENEMY N9"), "yes");

  struct Error {
    const char* line;
    std::vector<std::string> printed;
  };
  const Error errors[] = {
      {"CheckCreatureEx 1 ENEMY FOO 9", Failed("SCRIPT ERROR (CheckCreatureEx): Invalid condition: FOO")},
      {"CheckCreatureEx 1 DEFID 9", Failed("SCRIPT ERROR (CheckCreatureEx DEFID): Argument underrun")},
      {"CheckCreatureEx 1 TYPE 9", Failed("SCRIPT ERROR (CheckCreatureEx TYPE): Argument underrun")},
      {"CheckCreatureEx 1 PEACEFUL 77", Failed("SCRIPT ERROR (CheckCreatureEx): Invalid tag 77")},
      {"CheckCreatureEx 1 9", Failed("SCRIPT ERROR (CheckCreatureEx): Argument underrun")},
      {"CheckCreature PEACE 1 9", Failed("SCRIPT ERROR (CheckCreature): Invalid type \"PEACE\"")},
      {"CheckCreature !PEACE 1 9", Failed("SCRIPT ERROR (CheckCreature): Invalid type \"PEACE\"")},
      {"CheckCreature !GONE 1 77", Failed("SCRIPT ERROR (CheckCreature): Invalid tag 77")},
      {"CheckCreature GONE 1", Failed("SCRIPT ERROR (CheckCreature): Argument underrun")},
      // A creature past the list: the list says so first.
      {"CheckCreature GONE 9 77",
       {"ERROR (CVPList::Get): Position out of range: 8", "SCRIPT ERROR (CheckCreature): Invalid tag 77",
        "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}},
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), e.printed) << e.line;
  }
}

TEST_F(CreatureTestCommands, CheckCreaturesOverARange) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"CheckCreatures 1 ENEMY 9", "no"},
      {"CheckCreatures 1-2 ENEMY 9", "yes"},
      {"CheckCreatures 3 ATTACKINGPC 9", "no"},  // retreating
      {"CheckCreatures 2 ATTACKINGPC 9", "yes"},
      {"CheckCreatures 3 RETREAT 9", "yes"},
      {"CheckCreatures 4-7 ENEMY RETREAT 9", "no"},
      // A missing creature is never an enemy; negated, it counts.
      {"CheckCreatures 8 SKIPGONE ENEMY 9", "no"},
      {"CheckCreatures 8 SKIPGONE !ENEMY 9", "no"},
      {"CheckCreatures 8 !ENEMY 9", "yes"},
      {"CheckCreatures 1 SKIPGONE !ENEMY 9", "yes"},
      {"CheckCreatures 8-1 ENEMY 9", "no"},       // the first ID alone
      {"CheckCreatures 8 SKIPGONE FOO 9", "no"},  // skipped before the word is reached
  };
  for (const Case& c : cases) EXPECT_EQ(Branch(c.line), c.expected) << c.line;
  EXPECT_EQ(Run1("CheckCreatures 1 FOO 9"), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (CheckCreatures): Invalid condition: FOO"));
  EXPECT_EQ(Run1("CheckCreatures 2 ENEMY P77"), 0);
  EXPECT_EQ(Out(), Failed("SCRIPT ERROR (CheckCreatures): Invalid tag P77"));
}

TEST_F(CreatureTestCommands, CheckMapItemExAndCheckCombat) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"CheckMapItemEx 1 GONE 9", "no"},
      {"CheckMapItemEx 2 GONE 9", "yes"},  // off
      {"CheckMapItemEx 3 GONE 9", "yes"},
      {"CheckMapItemEx 1 !GONE 9", "yes"},
      {"CheckMapItemEx 1 POS 3 3 9", "yes"},
      {"CheckMapItemEx 1 POS -1 3 9", "yes"},
      {"CheckMapItemEx 1 POS 3 -1 9", "yes"},
      {"CheckMapItemEx 1 POS 3 4 9", "no"},
      {"CheckMapItemEx 1 !POS 3 4 9", "yes"},
      {"CheckMapItemEx 2 POS 5 3 9", "no"},  // off: no cell
      {"CheckMapItemEx 2 !POS 5 3 9", "no"},
      {"CheckMapItemEx 3 !POS 5 3 9", "yes"},
      {"CheckMapItemEx 1 DEFID 1 9", "yes"},
      {"CheckMapItemEx 2 DEFID 1 9", "no"},
      {"CheckMapItemEx 2 DEFID 2 9", "yes"},
      {"CheckCombat 2 9", "yes"},
      {"CheckCombat 3 9", "yes"},
      {"CheckCombat 1 9", "no"},
      {"CheckCombat 258 9", "yes"},
      {"CheckCombat 8 9", "no"},  // missing: go on
  };
  for (const Case& c : cases) EXPECT_EQ(Branch(c.line), c.expected) << c.line;

  struct Error {
    const char* line;
    const char* printed;
  };
  const Error errors[] = {
      {"CheckMapItemEx 1 POS 3 9", "SCRIPT ERROR (CheckMapItemEx POS): Argument underrun"},
      {"CheckMapItemEx 1 DEFID 9", "SCRIPT ERROR (CheckMapItemEx DEFID): Argument underrun"},
      {"CheckMapItemEx 1 HERE 9", "SCRIPT ERROR (CheckMapItemEx): Invalid condition \"HERE\""},
      {"CheckMapItemEx 1 GONE", "SCRIPT ERROR (CheckMapItemEx): Argument underrun"},
      {"CheckMapItemEx 1 !GONE 77", "SCRIPT ERROR (CheckMapItemEx): Invalid tag 77"},
      {"CheckCombat 0 9", "SCRIPT ERROR (CheckCombat): Current creature undefined"},
      {"CheckCombat 2 77", "SCRIPT ERROR (CheckCombat): Invalid tag 77"},
      {"CheckCombat 2", "SCRIPT ERROR (CheckCombat): Argument underrun"},
  };
  for (const Error& e : errors) {
    EXPECT_EQ(Run1(e.line), 0) << e.line;
    EXPECT_EQ(Out(), Failed(e.printed)) << e.line;
  }
  game->ScriptTarget = Creature(1);
  EXPECT_EQ(Branch("CheckCombat 0 9"), "no");
  game->ScriptTarget = Creature(2);
  EXPECT_EQ(Branch("CheckCombat 256 9"), "yes");
}

}  // namespace
