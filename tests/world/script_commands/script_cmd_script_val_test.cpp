// ScriptVal: the number register and its arithmetic, flags, keywords and
// Def values, the reference register with its kinds, and references kept in
// Def values as locators that find the record again or fail.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/characters/class_def.h"
#include "data/record_list.h"
#include "framework/lists/b_list.h"
#include "framework/text/strings.h"
#include "script/loaded_script.h"
#include "script/script_command.h"
#include "script/script_file.h"
#include "script/script_words.h"
#include "world/script_cell_fixture.h"

namespace {

using Text = std::vector<std::string>;

class ScriptValCommand : public ScriptCellTest {
 protected:
  void SetUp() override {
    MapData(1, "CLIST: 2\nC: 1 1 3 2\nEND\nILIST: 2\nI: 1 1 4 4\nEND\n");
    ScriptCellTest::SetUp();
    Enter();
    game->ActivePC->FlagList = new CBList;
    ASSERT_EQ(game->ActivePC->FlagList->Init(8), 1);
    rat = RecordAt<CGCreature>(game->CreatureList, 1);
    ASSERT_NE(rat, nullptr);
  }
  // The lines of the ScriptVal line then "M next"; the script ends at BREAK
  // after "next" or jumps on to the lines 40 to 60.
  Text Val(const std::string& options, int expect = 1) {
    EXPECT_EQ(Run({"10 ScriptVal " + options, "20 M next", "30 BREAK", "40 M forty", "45 BREAK", "50 M fifty"}), expect)
        << options;
    return Printed();
  }
  uint8_t Flag(int n) const {
    uint8_t value = 0;
    EXPECT_EQ(game->ActivePC->FlagList->Get(n, &value), 1);
    return value;
  }

  CGCreature* rat = nullptr;
};

TEST_F(ScriptValCommand, TheNumberRegister) {
  struct Case {
    int32_t before;
    std::string options;
    int32_t after;
    Text printed;
  };
  const std::vector<Case> cases = {
      {9, "-SETN 5 -SETNUMBERVAL", 5, {"next"}},
      {9, "-SETN +1 -SETNUMBERVAL", 10, {"next"}},
      {9, "-SETN -2 -DISPLAYN", 9, {"7next"}},
      {9, "-DISPLAYN", 9, {"9next"}},
      {9, "-SETN 3 -SETN -5 -DISPLAYN -SETNUMBERVAL", -2, {"-2next"}},
      // 32-bit arithmetic that wraps without fault.
      {INT32_MAX, "-SETN +1 -SETNUMBERVAL", INT32_MIN, {"next"}},
      {INT32_MIN, "-SETN -1 -SETNUMBERVAL", INT32_MAX, {"next"}},
      {5, "-CHECKN > 4 50", 5, {"fifty"}},
      {5, "-CHECKN > 5 50", 5, {"next"}},
      {5, "-CHECKN == 3-6 50", 5, {"fifty"}},
      {5, "-CHECKN == 6-3 50", 5, {"next"}},  // a high below the low is the low
      {5, "-CHECKN != 6-9 50", 5, {"fifty"}},
      {-4, "-CHECKN <= -4 50", -4, {"fifty"}},
      {-4, "-CHECKN < -5--1 50", -4, {"next"}},
      {5, "-CHECKN >= 5 N40 -SETN 1 -SETNUMBERVAL", 1, {"forty"}},  // later options still run
  };
  for (const Case& c : cases) {
    game->ScriptValue1 = c.before;
    EXPECT_EQ(Val(c.options), c.printed) << c.options;
    EXPECT_EQ(game->ScriptValue1, c.after) << c.options;
  }
  // The amount register, and two lines that share nothing but the fields.
  game->ScriptValue2 = 300;
  game->ScriptValue1 = 1;
  EXPECT_EQ(Run({"10 ScriptVal -GETAMOUNTVAL -SETN +1", "20 ScriptVal -DISPLAYN -SETN 4 -SETAMOUNTVAL"}), 1);
  EXPECT_EQ(Printed(), Text{"1"});
  EXPECT_EQ(game->ScriptValue2, 4u);
  EXPECT_EQ(Run({"10 ScriptVal -GETAMOUNTVAL -SETFLAG 4 -GETNUMBERVAL -DISPLAYN"}), 1);
  EXPECT_EQ(Flag(4), 4);
  EXPECT_EQ(Printed(), Text{"1"});
}

TEST_F(ScriptValCommand, FlagsKeywordsAndDefValues) {
  game->ScriptValue2 = 300;
  EXPECT_EQ(Val("-GETAMOUNTVAL -SETFLAG 4"), Text{"next"});
  EXPECT_EQ(Flag(4), 300 % 256);
  EXPECT_EQ(Val("-GETFLAG 4 -CHECKN > 10 50"), Text{"fifty"});
  EXPECT_EQ(Val("-GETFLAG 4 -CHECKN => 10 50", 0),
            Failed("SCRIPT ERROR (ScriptVal -CHECKN): Unknown condition: =>", 0));
  EXPECT_EQ(Val("-SETFLAG 40", 0), Failed("SCRIPT ERROR (ScriptVal -SETFLAG): Could not set new value for flag 40", 0));
  EXPECT_EQ(Val("-GETFLAG 40", 0), Failed("SCRIPT ERROR (ScriptVal -GETFLAG): Could not get value", 0));
  EXPECT_EQ(Val("-CHECKN >= 0 77", 0), Failed("SCRIPT ERROR (ScriptVal -CHECKN): Invalid tag 77", 0));

  // Keywords of the running engine: add, then find in the same run.
  EXPECT_EQ(Run({"10 ScriptVal -SETN 7 -SETKEYWORD gold", "20 ScriptVal -SETN 0 -GETKEYWORD gold -DISPLAYN",
                 "30 ScriptVal -SETN 9 -SETKEYWORD gold -GETKEYWORD GOLD -DISPLAYN",
                 "40 ScriptVal -GETKEYWORD silver -DISPLAYN"}),
            1);
  EXPECT_EQ(Printed(), Text{"790"});

  // Def values: the counter of the examples jumps from the third pass on.
  EXPECT_EQ(Run({"5 Def 0 x", "10 ScriptVal -GETDEFN 5 0 -SETN +1 -SETDEFN 5 0 -CHECKN >= 3 N50", "20 M below",
                 "30 GOTO 10", "50 M three", "60 CM -DEFARGS 5"}),
            1);
  EXPECT_EQ(Printed(), (Text{"below", "below", "three", "3 x"}));
  // A Def value that is no number leaves the register as it was.
  game->ScriptValue1 = 6;
  EXPECT_EQ(Run({"5 Def word", "10 ScriptVal -GETDEFN 5 0 -DISPLAYN"}), 1);
  EXPECT_EQ(Printed(), Text{"6"});
  EXPECT_EQ(Run({"5 Def 12", "10 ScriptVal -SETN 1 -SETDEFN 5 3"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (ScriptVal -SETDEFN): Failed to set def command line 5 arg 3 to 1", 1));
  EXPECT_EQ(Val("-GETDEFN 10 0", 0),
            Failed("SCRIPT ERROR (ScriptVal -GETDEFN): Failed to get value from def command line 10 arg 0", 0));

  const std::vector<std::pair<std::string, std::string>> underruns = {
      {"", "SCRIPT ERROR (ScriptVal): Argument underrun"},
      {"-SETN", "SCRIPT ERROR (ScriptVal -SETN): Argument underrun"},
      {"-GETARRAYVAL", "SCRIPT ERROR (ScriptVal -GETARRAYVAL): Argument underrun"},
      {"-SETDEFO 5", "SCRIPT ERROR (ScriptVal -SETDEFO): Argument underrun"},
      {"-GETDEFO 5", "SCRIPT ERROR (ScriptVal -GETDEFO): Argument underrun"},
      {"-SETDEFN 5", "SCRIPT ERROR (ScriptVal -SETDEFN): Argument underrun"},
      {"-GETDEFN 5", "SCRIPT ERROR (ScriptVal -GETDEFN): Argument underrun"},
      {"-GETFLAG", "SCRIPT ERROR (ScriptVal -GETFLAG): Argument underrun"},
      {"-SETFLAG", "SCRIPT ERROR (ScriptVal -SETFLAG): Argument underrun"},
      {"-GETKEYWORD", "SCRIPT ERROR (ScriptVal -GETKEYWORD): Argument underrun"},
      {"-SETKEYWORD", "SCRIPT ERROR (ScriptVal -SETKEYWORD): Argument underrun"},
      {"-CHECKN > 4", "SCRIPT ERROR (ScriptVal -CHECKN): Argument underrun"},
      {"-setn 4", "SCRIPT ERROR (ScriptVal): Invalid option: -setn"},
  };
  for (const auto& [options, message] : underruns) EXPECT_EQ(Val(options, 0), Failed(message, 0)) << options;
}

TEST_F(ScriptValCommand, ReferencesAndTheirKinds) {
  // The character's own creature as the script's creature.
  game->ActivePC->Creature->Def->HP = 30;
  game->ActivePC->Creature->Def->AIMode = 9;
  game->ActivePC->Creature->CurHP = 20;
  game->ActivePC->SetOwnedClass(new CGClassDef);
  EXPECT_EQ(Run({"10 ScriptVal -GETACHAR -GETARRAYVAL 29 -SETCREATUREVAL", "20 Heal 5 -TARGET"}), 1);
  EXPECT_EQ(Printed(), Text{"Gained 5 HP (25/30)"});
  EXPECT_EQ(game->ScriptTarget, game->ActivePC->Creature);
  // A slot outside the table gives none; the creature's definition is no creature.
  game->ScriptTarget = rat;
  EXPECT_EQ(Val("-GETACHAR -GETARRAYVAL 7 -SETCREATUREVAL"), Text{"next"});
  EXPECT_EQ(game->ScriptTarget, nullptr);
  game->ScriptTarget = rat;
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"-GETCREATUREVAL -GETARRAYVAL 3 -SETCREATUREVAL", "SCRIPT ERROR (ScriptVal -SETCREATUREVAL): Invalid reference"},
      {"-GETCREATUREVAL -SETACHAR", "SCRIPT ERROR (ScriptVal -SETACHAR): Invalid reference"},
      {"-GETACHAR -GETARRAYVAL 30 -SETACHAR", "SCRIPT ERROR (ScriptVal -SETACHAR): Invalid reference"},
      {"-GETACHAR -SETTARGETVAL -GETACHAR -GETARRAYVAL 2 -SETTARGETVAL",
       "SCRIPT ERROR (ScriptVal -SETTARGETVAL): Invalid reference"},
      {"-GETCREATUREVAL -GETARRAYVAL 3 -GETARRAYVAL 3", "SCRIPT ERROR (ScriptVal -GETARRAYVAL): Invalid reference"},
      {"-GETACHAR -GETARRAYVAL 7 -GETARRAYVAL 3", "SCRIPT ERROR (ScriptVal -GETARRAYVAL): Invalid reference"},
  };
  for (const auto& [options, message] : refused) EXPECT_EQ(Val(options, 0), Failed(message, 0)) << options;
  EXPECT_EQ(game->ScriptObject.Get<CPCObject>(ScriptObjectKind::Character), game->ActivePC);  // the first store stays
  game->ScriptObject.Clear();

  // The item whose script runs: its definition by slot 3, and the slot handed on whole.
  CGItem* gold = MapItem(1);
  ASSERT_NE(gold, nullptr);
  game->ScriptObject.Set(ScriptObjectKind::Item, gold);
  EXPECT_EQ(Val("-GETCREATUREVAL -GETTARGETVAL -SETTARGETVAL"), Text{"next"});
  EXPECT_EQ(game->ScriptObject.Get<CGItem>(ScriptObjectKind::Item), gold);

  // Positions of the script's creature.
  game->ScriptTarget = nullptr;
  EXPECT_EQ(Val("-CREATURETOPOS", 0), Failed("SCRIPT ERROR (ScriptVal -CREATURETOPOS): Creature value undefined", 0));
  EXPECT_EQ(Val("-POSTOCREATURE", 0), Failed("SCRIPT ERROR (ScriptVal -POSTOCREATURE): Creature value undefined", 0));
  game->ScriptTarget = rat;
  EXPECT_EQ(Val("-CREATURETOPOS"), Text{"next"});
  EXPECT_EQ(game->ScriptObjectX, 3);
  EXPECT_EQ(game->ScriptObjectY, 2);
  // On the map the creature moves with its cell entry.
  game->ScriptObjectX = 5;
  game->ScriptObjectY = 3;
  game->RedrawPending = 0;
  EXPECT_EQ(Val("-POSTOCREATURE"), Text{"next"});
  EXPECT_EQ(game->GetCreatureAt(5, 3, 0), rat);
  EXPECT_EQ(game->GetCreatureAt(3, 2, 0), nullptr);
  EXPECT_EQ(game->RedrawPending, 1);
  game->ScriptObjectX = -1;
  EXPECT_EQ(Val("-POSTOCREATURE", 0), Failed("SCRIPT ERROR (ScriptVal -POSTOCREATURE): Target off map", 0));
  EXPECT_EQ(game->GetCreatureAt(5, 3, 0), rat);
  EXPECT_EQ(rat->X, 5);
  // A creature off the map takes the position alone.
  auto* spare = new CGCreature;
  game->ScriptTarget = spare;
  game->ScriptObjectX = 1;
  game->ScriptObjectY = 1;
  EXPECT_EQ(Val("-POSTOCREATURE"), Text{"next"});
  EXPECT_EQ(spare->X, 1);
  EXPECT_EQ(game->GetCreatureAt(1, 1, 0), nullptr);
  game->ScriptTarget = nullptr;
  delete spare;
}

TEST_F(ScriptValCommand, ReferencesKeptInDefValues) {
  // Per kind: the character, its creature, a map creature and a map item.
  CGItem* gold = MapItem(1);
  ASSERT_NE(gold, nullptr);
  game->ScriptObject.Set(ScriptObjectKind::Item, gold);
  game->ScriptTarget = rat;
  EXPECT_EQ(Run({"5 Def 0 0 0 0", "10 ScriptVal -GETACHAR -SETDEFO 5 0 -GETARRAYVAL 29 -SETDEFO 5 1",
                 "20 ScriptVal -GETCREATUREVAL -SETDEFO 5 2 -GETTARGETVAL -SETDEFO 5 3",
                 "30 ScriptVal -GETDEFO 5 2 -SETCREATUREVAL -GETDEFO 5 3 -SETTARGETVAL", "40 CM -DEFARGS 5"}),
            1);
  const Text printed = Printed();
  ASSERT_EQ(printed.size(), 1u);
  // Texts, never addresses: the same records give the same texts each time.
  EXPECT_EQ(printed[0].find("0x"), std::string::npos) << printed[0];
  game->ScriptTarget = nullptr;
  game->ScriptObject.Clear();
  const std::string defs = "5 Def " + printed[0];
  EXPECT_EQ(Run({defs, "10 ScriptVal -GETDEFO 5 2 -SETCREATUREVAL -GETDEFO 5 3 -SETTARGETVAL",
                 "20 ScriptVal -GETDEFO 5 1 -GETARRAYVAL 3 -GETDEFO 5 0 -SETACHAR"}),
            1);
  EXPECT_EQ(game->ScriptTarget, rat);
  EXPECT_EQ(game->ScriptObject.Get<CGItem>(ScriptObjectKind::Item), gold);
  EXPECT_EQ(Run({defs, "10 ScriptVal -GETDEFO 5 1 -SETCREATUREVAL"}), 1);
  EXPECT_EQ(game->ScriptTarget, game->ActivePC->Creature);

  // A record that has gone, a forged text, a number: the get line.
  ASSERT_EQ(game->RemoveCreature(rat), 1);
  rat = nullptr;
  for (const std::string& text : {std::string("@C1:1:1"), std::string("@C1:1:2"), std::string("@P7"),
                                  std::string("@P0/29/99"), std::string("1234"), std::string("@Q")}) {
    EXPECT_EQ(Run({"5 Def " + text, "10 ScriptVal -GETDEFO 5 0"}), 0) << text;
    EXPECT_EQ(Printed(),
              Failed("SCRIPT ERROR (ScriptVal -GETDEFO): Failed to get value from def command line 5 arg 0", 1))
        << text;
  }
  // A reference with no locator (none, or an item held in no map list) is refused.
  game->ScriptTarget = nullptr;
  EXPECT_EQ(Run({"5 Def 0", "10 ScriptVal -GETCREATUREVAL -SETDEFO 5 0"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (ScriptVal -SETDEFO): Invalid reference", 1));
  EXPECT_EQ(Run({"5 Def 0", "10 ScriptVal -GETACHAR -SETDEFO 6 0"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (ScriptVal -SETDEFO): Failed to set def command line 6 arg 0 to @P0", 1));
}

}  // namespace

namespace {

// A line keeps what its words say from run to run; a word changed in
// between (in its slot, by a new text, or in the bytes of a text the line
// borrows, which its lender reports) is read for what it says now.
TEST_F(ScriptValCommand, ALineRunAgainReadsItsOptionsAsTheyAreNow) {
  CScriptEngine engine;
  CScriptCommand line;
  ASSERT_EQ(line.Init(3), 1);
  line.CopyArg(0, "-SETN");
  line.CopyArg(1, "5");
  line.CopyArg(2, "-DISPLAYN");
  line.Code = GetScriptCommandCode("ScriptVal");
  game->ScriptValue1 = 10;
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 1);
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 1);
  EXPECT_EQ(Printed(), Text{"55"});  // on one row
  // The number, with and without a sign, as each new text says.
  for (const auto& [value, shown] : std::vector<std::pair<const char*, const char*>>{
           {"+5", "15"}, {"-7", "3"}, {"99999999999", "2147483647"}, {"12", "12"}, {"+x", "10"}}) {
    line.CopyArg(1, value);
    EXPECT_EQ(game->RunScriptCommand(&engine, &line), 1) << value;
    EXPECT_EQ(game->RunScriptCommand(&engine, &line), 1) << value;
    EXPECT_EQ(Printed(), Text{std::string(shown) + shown}) << value;
  }
  line.SetArg(1, AllocString("4"));
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 1);
  EXPECT_EQ(Printed(), Text{"4"});
  line.CopyArg(2, "-SETFLAG");  // now with a value missing
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 0);
  EXPECT_EQ(Printed(), (Text{"SCRIPT ERROR (ScriptVal -SETFLAG): Argument underrun", "SCRIPT ERROR: Line 0"}));
  line.CopyArg(0, "-SETX");
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 0);
  EXPECT_EQ(Printed(), (Text{"SCRIPT ERROR (ScriptVal): Invalid option: -SETX", "SCRIPT ERROR: Line 0"}));
  // An emptied slot reads as an empty word: no option, and no number.
  line.CopyArg(2, "-DISPLAYN");
  delete[] line.TakeArg(0);
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 0);
  EXPECT_EQ(Printed(), (Text{"SCRIPT ERROR (ScriptVal): Invalid option: ", "SCRIPT ERROR: Line 0"}));
  line.CopyArg(0, "-SETN");
  delete[] line.TakeArg(1);
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 1);
  EXPECT_EQ(Printed(), Text{"0"});
  // Written into the slot's own text, as a caller lending its texts would,
  // who then says so.
  line.CopyArg(1, "5");
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 1);
  line.Args[0][1] = 'G';  // "-GETN" is no option
  line.ArgsChanged();
  EXPECT_EQ(game->RunScriptCommand(&engine, &line), 0);
  EXPECT_EQ(Printed(), (Text{"5SCRIPT ERROR (ScriptVal): Invalid option: -GETN", "SCRIPT ERROR: Line 0"}));
  // Texts lent by a caller, the slots' array its own.
  char setn[] = "-SETN", amount[] = "8", show[] = "-DISPLAYN";
  char* lent[] = {setn, amount, show};
  CScriptCommand borrowed;
  borrowed.ArgCount = 3;
  borrowed.Args = lent;
  borrowed.Code = line.Code;
  EXPECT_EQ(game->RunScriptCommand(&engine, &borrowed), 1);
  amount[0] = '9';
  borrowed.ArgsChanged();
  EXPECT_EQ(game->RunScriptCommand(&engine, &borrowed), 1);
  char other[] = "+1";
  lent[1] = other;
  borrowed.ArgsChanged();
  EXPECT_EQ(game->RunScriptCommand(&engine, &borrowed), 1);
  char* more[] = {setn, amount, show, setn, other, show};  // a new array and count
  borrowed.Args = more;
  borrowed.ArgCount = 6;
  EXPECT_EQ(game->RunScriptCommand(&engine, &borrowed), 1);
  EXPECT_EQ(Printed(), Text{"89119" + std::to_string(9 + 1)});
  borrowed.Args = nullptr;
  borrowed.ArgCount = 0;
}

// What a run sees, to compare one run of a line with another.
struct Seen {
  int result;
  Text printed;
  int32_t number;
  uint32_t amount;
  uint8_t flag;
  CGCreature* target;
  int32_t nextPos;
  uint8_t done;
  uint8_t state;
  std::string defValue;
  bool operator==(const Seen&) const = default;
};

// Each line run three times from the same state: the first run reads its
// words, the later ones run from what it kept, and all three see the same.
TEST_F(ScriptValCommand, ALineRunAgainDoesWhatItsFirstRunDid) {
  struct Case {
    std::string options;
    int result;
    Text printed;
    bool heroAfter = false;  // the script's creature after the line: the character's, else still the rat
  };
  const std::vector<Case> cases = {
      {"-SETN 5 -DISPLAYN", 1, {"5"}},
      {"-SETN +5 -DISPLAYN", 1, {"15"}},
      {"-SETN -5 -DISPLAYN", 1, {"5"}},
      {"-SETN +0 -DISPLAYN -SETN -0 -DISPLAYN -SETN 0 -DISPLAYN", 1, {"10100"}},
      {"-SETN 007 -DISPLAYN -SETN 5x -DISPLAYN -SETN x5 -DISPLAYN", 1, {"750"}},
      // A sign without digits adds nothing; two signs are no number.
      {"-SETN + -DISPLAYN -SETN - -DISPLAYN -SETN +-3 -DISPLAYN", 1, {"101010"}},
      // Numbers past 32 bits stop at its limits, and then the sum wraps.
      {"-SETN 99999999999 -DISPLAYN", 1, {"2147483647"}},
      {"-SETN -99999999999 -DISPLAYN", 1, {"-2147483638"}},
      {"-SETN +99999999999 -DISPLAYN", 1, {"-2147483639"}},
      {"-GETDEFN 5 0 -DISPLAYN", 1, {"12"}},
      {"-GETDEFN 65541 0 -DISPLAYN", 1, {"12"}},  // line IDs are 16-bit
      {"-GETDEFN 5 -4294967296",
       0,
       {"SCRIPT ERROR (ScriptVal -GETDEFN): Failed to get value from def command line 5 arg -2147483648",
        "SCRIPT ERROR: Line 1"}},
      {"-GETDEFN 5 0 -SETN +1 -SETDEFN 5 0 -GETDEFN 5 0 -DISPLAYN", 1, {"13"}},
      {"-SETN -4 -SETDEFN 5 0 -SETN 0 -GETDEFN 5 0 -DISPLAYN", 1, {"6"}},
      {"-SETN 1 -SETDEFN 5 1",
       0,
       {"SCRIPT ERROR (ScriptVal -SETDEFN): Failed to set def command line 5 arg 1 to 1", "SCRIPT ERROR: Line 1"}},
      {"-SETN 1 -SETDEFN 6 0",
       0,
       {"SCRIPT ERROR (ScriptVal -SETDEFN): Failed to set def command line 6 arg 0 to 1", "SCRIPT ERROR: Line 1"}},
      // A range read as a long and kept to an int, as the range reader does.
      {"-CHECKN == 4294967306 50 -DISPLAYN", 1, {"10"}},
      {"-CHECKN == 3-12 50", 1, {}},
      {"-CHECKN != 3-12 50", 1, {}},
      {"-CHECKN > -5--1 N50", 1, {}},
      {"-CHECKN < 11 P50", 0, {"SCRIPT ERROR (ScriptVal -CHECKN): Invalid tag P50", "SCRIPT ERROR: Line 1"}},
      {"-CHECKN => 3 50", 0, {"SCRIPT ERROR (ScriptVal -CHECKN): Unknown condition: =>", "SCRIPT ERROR: Line 1"}},
      {"-CHECKN >= 10 0", 1, {}},  // a jump to 0 ends the script
      {"-SETN 3 -SETNUMBERVAL -BOGUS -DISPLAYN",
       0,
       {"SCRIPT ERROR (ScriptVal): Invalid option: -BOGUS", "SCRIPT ERROR: Line 1"}},
      {"-SETN 3 -SETNUMBERVAL -CHECKN > 4",
       0,
       {"SCRIPT ERROR (ScriptVal -CHECKN): Argument underrun", "SCRIPT ERROR: Line 1"}},
      {"-SETN 300 -SETFLAG 4 -SETN 0 -GETFLAG 4 -DISPLAYN", 1, {"44"}},
      {"-SETN 7 -SETKEYWORD gold -SETN 0 -GETKEYWORD GOLD -DISPLAYN", 1, {"7"}},
      {"-GETAMOUNTVAL -SETN +1 -SETAMOUNTVAL -DISPLAYN", 1, {"301"}},
      {"-GETACHAR -GETARRAYVAL 29 -SETCREATUREVAL -SETN +2 -DISPLAYN", 1, {"12"}, true},
      // A line that fails further on has done what its options before did.
      {"-GETACHAR -GETARRAYVAL 29 -SETCREATUREVAL -BOGUS",
       0,
       {"SCRIPT ERROR (ScriptVal): Invalid option: -BOGUS", "SCRIPT ERROR: Line 1"},
       true},
      {"-GETACHAR -GETARRAYVAL 29 -SETCREATUREVAL -SETN 1 -CHECKN",
       0,
       {"SCRIPT ERROR (ScriptVal -CHECKN): Argument underrun", "SCRIPT ERROR: Line 1"},
       true},
      {"-GETCREATUREVAL -SETN -2 -SETNUMBERVAL -GETARRAYVAL 3 -SETCREATUREVAL",
       0,
       {"SCRIPT ERROR (ScriptVal -SETCREATUREVAL): Invalid reference", "SCRIPT ERROR: Line 1"}},
  };
  for (const Case& c : cases) {
    Script(1, {"5 Def 12", "10 ScriptVal " + c.options, "40 M forty", "50 M fifty"});
    CLoadedScript* loaded = LoadScriptFileByID(1, 1);
    ASSERT_NE(loaded, nullptr) << c.options;
    CScriptEngine engine;
    engine.SetScript(loaded);
    CScriptCommand* line = engine.GetCommandByID(10);
    CScriptCommand* def = engine.GetDefLine(5);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(def, nullptr);
    auto run = [&] {
      game->ScriptValue1 = 10;
      game->ScriptValue2 = 300;
      game->ScriptTarget = rat;
      game->ActivePC->FlagList->Set(4, 0);
      def->CopyArg(0, "12");
      engine.NextPos = 2;
      engine.CurPos = 1;
      engine.Done = 0;
      engine.Result = CScriptEngine::NORM;
      Seen seen;
      seen.result = game->RunScriptCommand(&engine, line);
      seen.printed = Printed();
      seen.number = game->ScriptValue1;
      seen.amount = game->ScriptValue2;
      seen.flag = Flag(4);
      seen.target = game->ScriptTarget;
      seen.nextPos = engine.NextPos;
      seen.done = engine.Done;
      seen.state = engine.Result;
      seen.defValue = def->GetArg(0);
      return seen;
    };
    const Seen first = run();
    EXPECT_EQ(first.result, c.result) << c.options;
    EXPECT_EQ(first.printed, c.printed) << c.options;
    EXPECT_EQ(first.target, c.heroAfter ? game->ActivePC->Creature : rat) << c.options;
    EXPECT_EQ(run(), first) << c.options;
    EXPECT_EQ(run(), first) << c.options;
    engine.DropScript();
    FreeScript(loaded);
  }
}

// A Def value is read as strtoll reads a number from it (white space, a
// sign, digits up to the 64-bit limits) and kept to its low 32 bits; one
// with no number leaves the register as it was.
TEST_F(ScriptValCommand, DefValuesReadAsTheNumberTheyBeginWith) {
  const char* const kValues[] = {"0",
                                 "42",
                                 "-42",
                                 "+8",
                                 " 17",
                                 "\t-3",
                                 "\n5",
                                 "\v6",
                                 "\f7",
                                 "\r8",
                                 "12abc",
                                 "3-4",
                                 "abc",
                                 "",
                                 "-",
                                 "+",
                                 " ",
                                 "+-1",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483649",
                                 "4294967295",
                                 "4294967296",
                                 "9223372036854775807",
                                 "9223372036854775808",
                                 "-9223372036854775808",
                                 "-9223372036854775809",
                                 "123456789012345678901234567890",
                                 "-000000000000000000000000000007"};
  Script(1, {"5 Def 0", "10 ScriptVal -SETN 77 -GETDEFN 5 0 -DISPLAYN"});
  CLoadedScript* loaded = LoadScriptFileByID(1, 1);
  ASSERT_NE(loaded, nullptr);
  CScriptEngine engine;
  engine.SetScript(loaded);
  CScriptCommand* line = engine.GetCommandByID(10);
  CScriptCommand* def = engine.GetDefLine(5);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(def, nullptr);
  for (const char* value : kValues) {
    char* end = nullptr;
    const long long n = std::strtoll(value, &end, 10);
    const int32_t expected = end != value ? static_cast<int32_t>(static_cast<uint32_t>(n)) : 77;
    ASSERT_EQ(def->CopyArg(0, value), 1);
    EXPECT_EQ(game->RunScriptCommand(&engine, line), 1) << value;
    EXPECT_EQ(game->RunScriptCommand(&engine, line), 1) << value;
    EXPECT_EQ(Printed(), Text{std::to_string(expected) + std::to_string(expected)}) << '"' << value << '"';
  }
  engine.DropScript();
  FreeScript(loaded);
}

// Lines whose words change while the script runs: a template run with each
// group's values (whose texts may sit where the last group's did), and one
// line run under two scripts, each with its own Def line.
TEST_F(ScriptValCommand, WordsChangedAtRunTimeAreReadAsTheyAreNow) {
  game->ScriptValue1 = 10;
  EXPECT_EQ(Run({"10 RunTemplateCommands -SETCOMMAND 20 4 +6 7 -SETCOMMAND 30 a b c", "15 BREAK",
                 "20 ScriptVal -SETN $ARG -DISPLAYN", "30 ScriptVal -SETN $COUNT -DISPLAYN"}),
            1);
  // 4, 10 + 6 and 7 (the register starts from TargetNumber each time), then
  // the counts of groups, 4 to 6, each in a text of the run's own.
  EXPECT_EQ(Printed(), Text{"4167456"});

  Script(1, {"5 Def 21", "10 ScriptVal -GETDEFN 5 0 -DISPLAYN -SETN +1 -SETDEFN 5 0"});
  Script(2, {"1 M other", "5 Def 70"});
  Script(3, {"5 M no def"});
  CLoadedScript* first = LoadScriptFileByID(1, 1);
  CLoadedScript* second = LoadScriptFileByID(1, 2);
  CLoadedScript* third = LoadScriptFileByID(1, 3);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  CScriptEngine engine;
  engine.SetScript(first);
  CScriptCommand* line = engine.GetCommandByID(10);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 1);
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 1);
  engine.SetScript(second);
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 1);
  engine.SetScript(first);
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 1);
  EXPECT_EQ(Printed(), Text{"21227023"});
  // The value the line wrote, changed by another line or in place by hand
  // (and said so) before the line reads it again.
  ASSERT_EQ(engine.SetDefArg(5, 0, const_cast<char*>("40"), 1), 1);
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 1);
  EXPECT_EQ(Run({"5 Def 0", "10 ScriptVal -SETN 3 -SETDEFN 5 0 -GETDEFN 5 0 -DISPLAYN -SETN 9 -GETDEFN 5 0 -DISPLAYN"}),
            1);
  CScriptCommand* def = engine.GetDefLine(5);
  ASSERT_NE(def, nullptr);
  def->Args[0][0] = '7';
  def->ArgsChanged();
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 1);
  EXPECT_EQ(Printed(), Text{"403371"});
  engine.SetScript(third);
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 0);
  EXPECT_EQ(Printed(), (Text{"SCRIPT ERROR (ScriptVal -GETDEFN): Failed to get value from def command line 5 arg 0",
                             "SCRIPT ERROR: Line 0"}));
  // A script freed and another loaded, which may sit at the same address.
  engine.SetScript(nullptr);
  FreeScript(second);
  CLoadedScript* again = LoadScriptFileByID(1, 2);
  ASSERT_NE(again, nullptr);
  engine.SetScript(again);
  EXPECT_EQ(game->RunScriptCommand(&engine, line), 1);
  EXPECT_EQ(Printed(), Text{"70"});
  engine.DropScript();
  FreeScript(again);
  FreeScript(third);
  FreeScript(first);
}

}  // namespace
