// scenario.dat (ReadConfigFile), version.dat and DefaultsLast.dat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "script/plugin_api.h"
#include "script/plugin_manager.h"
#include "support/scenario_dir.h"
#include "world/game.h"

namespace {

using testsupport::ScenarioDir;

// Reads a scenario.dat of the given text into a fresh game object.
class ScenarioConfig : public ::testing::Test {
 protected:
  // Clears earlier messages first, so Lines holds just those of this read. The game object is
  // shared by the calls of one test, so a second read builds on the values of the first.
  int Read(const std::string& text) {
    dir_.Write("scenario.dat", text);
    ClearPrintedLines();
    return game_.ReadConfigFile();
  }
  std::vector<std::string> Lines() const { return PrintedLines(); }

  ScenarioDir dir_;
  CGame game_;
};

TEST_F(ScenarioConfig, KeySpacingForms) {
  // A key followed by a colon, a colon and blanks, or just a blank: the same number.
  const char* forms[] = {"STARTMAP:5\n", "STARTMAP: 5\n", "STARTMAP 5\n", "STARTMAP:   5   \n"};
  for (const char* form : forms) {
    CGame game;
    dir_.Write("scenario.dat", form);
    ASSERT_EQ(game.ReadConfigFile(), 1);
    EXPECT_EQ(game.StartMap, 5) << form;
  }
}

struct TextCase {
  const char* line;
  const char* expected;  // null: no text
};

// A quoted value ends at its closing quote, or at the end of the line when there is none; what
// follows the quote is dropped. An unquoted value runs to the end of the line and keeps its
// trailing blank. Percent signs are kept as plain text.
TEST_F(ScenarioConfig, TextValues) {
  const TextCase cases[] = {
      {"STRREADY: \"Wield it\"  trailing\n", "Wield it"},
      {"STRREADY word\n", " word"},  // no colon: the blank stays
      {"STRREADY:\n", ""},
      {"STRREADY: \"no closing quote\n", "no closing quote"},
      {"STRREADY:plain text here \n", "plain text here "},
      {"STRREADY: \"\"\n", ""},
      {"STRREADY: \"%s and 100%\"\n", "%s and 100%"},
  };
  for (const TextCase& c : cases) {
    CGame game;
    dir_.Write("scenario.dat", c.line);
    game.ReadConfigFile();
    ASSERT_NE(game.StrReady, nullptr) << c.line;
    EXPECT_STREQ(game.StrReady, c.expected) << c.line;
  }
}

// Texts are cut to 511 characters. The line with a key of 600 letters is passed over and the
// STARTMAP line after it is still read, so an overlong line does not put the reader out of step.
TEST_F(ScenarioConfig, LongValuesAreCut) {
  ASSERT_EQ(Read("SCENARIOID: \"" + std::string(700, 'x') + "\"\nSTRWEAR: " + std::string(600, 'y') + "\n" +
                 std::string(600, 'K') + ": 3\nSTARTMAP: 4\n"),
            1);
  EXPECT_EQ(std::string(game_.ScenarioID), std::string(511, 'x'));
  EXPECT_EQ(std::string(game_.StrWear), std::string(511, 'y'));
  EXPECT_EQ(game_.StartMap, 4);
}

TEST_F(ScenarioConfig, TextsSetTwiceKeepTheLast) {
  ASSERT_EQ(Read("STRREADY: first\nSTRREADY: second\nSTRWEAR: a\nSTRWEAR: b\nSCENARIOID: x\nSCENARIOID: y\n"), 1);
  EXPECT_STREQ(game_.StrReady, "second");
  EXPECT_STREQ(game_.StrWear, "b");
  EXPECT_STREQ(game_.ScenarioID, "y");
}

struct NumberCase {
  const char* text;
  // A plain function pointer lets one table reach fields of different integer types; the lambdas
  // from FIELD capture nothing and so convert to it.
  int (*field)(const CGame&);
  int expected;
};

// The cast to int comes after the field has stored its value, so the table sees what a narrow
// field keeps: 70000 in StartMap reads back as 4464, and 200 in RetreatCheckDelay as -56.
#define FIELD(name) [](const CGame& g) { return static_cast<int>(g.name); }

// Flag keys share one number. In RuleFlags ZMSCREENLOCK is 4 and the other two keys hold the bits
// 1 and 2, so setting the three gives 7. AIFlags starts at 3: clearing AIDOGROUPRETREAT leaves 2,
// while clearing AIDOGROUPDISBAND and setting ATTACKERSDEFENDED gives 1 + 4 = 5.
TEST_F(ScenarioConfig, NumberKeys) {
  const NumberCase cases[] = {
      {"CCPOINTS: 70", FIELD(CCPoints), 70},
      {"CCMINATTRIB: 3", FIELD(CCMinAttrib), 3},
      {"CCMAXATTRIB: 18", FIELD(CCMaxAttrib), 18},
      {"CCSAVEMOD: 2", FIELD(CCSaveMod), 2},
      {"PCATTRIBMOD: 4", FIELD(PCAttribMod), 4},
      {"STARTMAP: 70000", FIELD(StartMap), 70000 & 0xFFFF},
      {"FOOD: 30", FIELD(FoodDefaultRate), 30},
      {"NOFOODDAMAGE: 300", FIELD(NoFoodDamage), 300 & 0xFF},
      {"OFFER: 0", FIELD(Offer), 0},
      {"FPTURNINGFREE: 1", FIELD(FPTurningFree), 1},
      {"ITEMTERRAINCAP: 9", FIELD(ItemTerrainCap), 9},
      {"VERBOSITY: 4", FIELD(Verbosity), 4},
      {"TEXTPAUSE: 1", FIELD(TextPause), 1},
      {"STATS: 2", FIELD(StatsLayout), 2},
      {"EQUIPTYPE: 1", FIELD(EquipType), 1},
      {"FXATTACK: 7", FIELD(FXAttack), 7},
      {"FXDELAY: 250", FIELD(FXDelay), 250},
      {"AIDIAGONAL: 0", FIELD(AIDiagonal), 0},
      {"AIMOVETYPE: 2", FIELD(AIMoveType), 2},
      {"AIATTACKTYPE: CLOSEST", FIELD(AIAttackType), 2},
      {"AIATTACKTYPE: 3", FIELD(AIAttackType), 3},
      {"AIATTACKTYPE: closest", FIELD(AIAttackType), 0},
      {"AIRETREATTYPE: 1", FIELD(AIRetreatType), 1},
      {"AINOWANDERFREQ: 9", FIELD(AINoWanderFreq), 9},
      {"VISIBILITY: 3", FIELD(Visibility), 3},
      {"WIND: 1", FIELD(WindSetting), 1},
      {"WINDCALM: 50", FIELD(WindCalm), 50},
      {"VMTYPE: 2", FIELD(VMType), 2},
      {"VMCHARTILE: 33", FIELD(VMCharTile), 33},
      {"ANIMATE: 0", FIELD(Animate), 0},
      {"VMANIMATE: 0", FIELD(VMAnimate), 0},
      {"FINDENEMYDIST: 6", FIELD(FindEnemyDist), 6},
      {"GROUPRETREAT: 40", FIELD(GroupRetreat), 40},
      {"RETREATCHECKDELAY: 3", FIELD(RetreatCheckDelay), 3},
      {"RETREATCHECKXP: 100", FIELD(RetreatCheckXP), 100},
      {"RETREATCHECKBASEXP: -20", FIELD(RetreatCheckBaseXP), 0},
      {"RETREATCHECKBASEXP: 20", FIELD(RetreatCheckBaseXP), 20},
      {"RETREATCHECKDISTINC: -5", FIELD(RetreatCheckDistInc), -5},
      {"TRAPUNSKILLED: 25", FIELD(TrapUnskilled), 25},
      {"CFSAVE: 0", FIELD(CFSave), 0},
      {"PARTY: 6", FIELD(PartyMaxSize), 6},
      {"PARTYCC: 4", FIELD(PartyInitialMax), 4},
      {"CHEAT: 0", FIELD(CheatAllowed), 1},  // the value is not read
      {"CHEAT", FIELD(CheatAllowed), 1},
      {"CCWEIGHTMULT: 3", FIELD(CCWeightMult), 3},
      {"CCWEIGHTMULT: 3", FIELD(EncumbranceOn), 1},
      {"CCWEIGHTMULT: 3\nCCWEIGHTMULT: 0", FIELD(EncumbranceOn), 0},
      {"NOEVILXP: 1\nTURNSCRIPTDELETE: 7\nZMSCREENLOCK: 1", FIELD(RuleFlags), 7},
      {"NOEVILXP: 1\nZMSCREENLOCK: 1\nNOEVILXP: 0", FIELD(RuleFlags), 4},
      {"AIDOGROUPRETREAT: 0", FIELD(AIFlags), 2},
      {"AIDOGROUPDISBAND: 0\nATTACKERSDEFENDED: 1", FIELD(AIFlags), 5},
      {"STARTMAP: lots", FIELD(StartMap), 0},                 // no number reads as 0
      {"STARTMAP: 99999999999999", FIELD(StartMap), 0xFFFF},  // saturated at INT_MAX, then 16 bits
      {"WIN: KILL 7", FIELD(WinType), 1},
      {"WIN: KILL 7", FIELD(WinID), 7},
      {"WIN: FLAG 70000", FIELD(WinID), 70000 & 0xFFFF},
      {"WIN: FLAG 3", FIELD(WinType), 2},
      {"WIN: DIE 3", FIELD(WinType), 0},
      // Numbers keep their low bits; the one lower limit raises what is below it.
      {"RETREATCHECKDELAY: 200", FIELD(RetreatCheckDelay), -56},
      {"FXDELAY: -1", FIELD(FXDelay), -1},
      {"RETREATCHECKBASEXP: 70000", FIELD(RetreatCheckBaseXP), 4464},
      {"RETREATCHECKBASEXP: 0", FIELD(RetreatCheckBaseXP), 0},
      // Flags: any number but 0 sets, and a value that is no number clears.
      {"AIDOGROUPRETREAT: 0\nAIDOGROUPRETREAT: 9", FIELD(AIFlags), 3},
      {"ZMSCREENLOCK: 1\nZMSCREENLOCK: x", FIELD(RuleFlags), 0},
      // A rate pair of 16-bit numbers stored in bytes.
      {"LIGHTRATE: 70000 3", FIELD(LightRate), 70000 & 0xFF},
      {"POISONRATE: 2 256", FIELD(PoisonDamageRate), 0},
      {"POISONRATE: 2 256", FIELD(PoisonRate), 2},
      {"startmap: 9", FIELD(StartMap), 1},    // keys are compared with their case
      {"  STARTMAP: 9", FIELD(StartMap), 1},  // a line that begins with a blank has no key
      {"UNKNOWN: 9\nSTARTMAP: 2", FIELD(StartMap), 2},
  };
  for (const NumberCase& c : cases) {
    // Each case needs its own game, since the flag cases depend on the starting bits and an unread
    // key must show its default.
    CGame game;
    dir_.Write("scenario.dat", std::string(c.text) + "\n");
    ASSERT_EQ(game.ReadConfigFile(), 1);
    EXPECT_EQ(c.field(game), c.expected) << c.text;
  }
}

TEST_F(ScenarioConfig, DecimalMultipliers) {
  ASSERT_EQ(Read("CCABMULT: 1.5\nCCDDBMULT: 0.25\n"), 1);
  // Read as whole numbers these would be 1 and 0, so both values prove that the fraction is kept.
  EXPECT_FLOAT_EQ(game_.CCABMult, 1.5f);
  EXPECT_FLOAT_EQ(game_.CCDDBMult, 0.25f);
}

struct MessageCase {
  const char* text;
  std::vector<std::string> lines;
};

// 65536 is cut to 16 bits before the check and so is refused as 0, and a missing number also
// counts as 0. In a pair the first number is checked first: POISONRATE with no numbers reports
// just the duration. A refused line does not fail the read, so the result stays 1.
TEST_F(ScenarioConfig, KeysWithRangeChecks) {
  const MessageCase cases[] = {
      {"ZOOMENEMIES: 2 6 1", {}},
      {"ZOOMENEMIES: 3", {}},
      {"ZOOMENEMIES: 2 6", {"ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params"}},
      {"ZOOMENEMIES:", {"ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params"}},
      {"LIGHTRATE: 0 5", {"ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 0"}},
      {"LIGHTRATE: 4 0", {"ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate 0"}},
      {"LIGHTRATE: 4", {"ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate 0"}},
      {"LIGHTRATE: 4 3", {}},
      {"POISONRATE: 0 2", {"ERROR (ReadConfigFile/POISONRATE): Invalid duration rate 0"}},
      {"POISONRATE: 6 0", {"ERROR (ReadConfigFile/POISONRATE): Invalid damage rate 0"}},
      {"POISONRATE: 6 2", {}},
      {"LIGHTRATE: 65536 3", {"ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 0"}},
      {"POISONRATE:", {"ERROR (ReadConfigFile/POISONRATE): Invalid duration rate 0"}},
      {"SBFIELD: 4 GOLD", {}},
      {"SBFIELD: 5 TORCHES", {}},
      {"SBFIELD: 3 GOLD", {"ERROR (ReadConfigFile/SBFIELD): Invalid pos 3"}},
  };
  for (const MessageCase& c : cases) {
    CGame game;
    dir_.Write("scenario.dat", std::string(c.text) + "\n");
    ClearPrintedLines();
    ASSERT_EQ(game.ReadConfigFile(), 1);
    EXPECT_EQ(PrintedLines(), c.lines) << c.text;
  }

  CGame game;
  dir_.Write("scenario.dat",
             "ZOOMENEMIES: 2 6 1\nLIGHTRATE: 4 3\nLIGHTRATE: 0 5\nPOISONRATE: 6 2\nPOISONRATE: 7 0\n"
             "SBFIELD: 4 GOLD\nSBFIELD: 5 SP\nSBFIELD 4 XP\n");
  ClearPrintedLines();
  game.ReadConfigFile();
  // With three numbers the last one goes to the front: 2 6 1 is stored as 1, 2, 6.
  EXPECT_EQ(game.ZoomEnemies[0], 1);
  EXPECT_EQ(game.ZoomEnemies[1], 2);
  EXPECT_EQ(game.ZoomEnemies[2], 6);
  EXPECT_EQ(game.LightRate, 4);  // the refused line left both as they were
  EXPECT_EQ(game.LightPointRate, 3);
  EXPECT_EQ(game.PoisonRate, 6);
  EXPECT_EQ(game.PoisonDamageRate, 2);
  EXPECT_EQ(game.SBField4, 3);
  EXPECT_EQ(game.SBField5, 8);

  CGame one;
  dir_.Write("scenario.dat", "ZOOMENEMIES: 3\nZOOMENEMIES: 2 6\n");
  one.ReadConfigFile();
  // One number fills the first place and the others stay 0. The refused line with two numbers
  // changes none of the three.
  EXPECT_EQ(one.ZoomEnemies[0], 3);
  EXPECT_EQ(one.ZoomEnemies[1], 0);
  EXPECT_EQ(one.ZoomEnemies[2], 0);
}

TEST_F(ScenarioConfig, CommentsAndBlockComments) {
  ASSERT_EQ(Read("# STARTMAP: 2\n#STARTMAP: 3\n/* STARTMAP: 4\nSTARTMAP: 5\n  */ not a closing line\n*/ end\n"
                 "CCPOINTS: 9\n"),
            1);
  EXPECT_EQ(game_.StartMap, 1);
  EXPECT_EQ(game_.CCPoints, 9);
}

TEST_F(ScenarioConfig, TheMKeyPrintsItsTextAsIs) {
  // Percent signs reach the output untouched, so the text is not used as a format. With no colon
  // the blank after M belongs to the text, as it does for STRREADY.
  ASSERT_EQ(Read("M: Welcome to %s and %n 100%\nM plain\n"), 1);
  const std::vector<std::string> expected = {"Welcome to %s and %n 100%", " plain"};
  EXPECT_EQ(Lines(), expected);
}

// An included file may not include another: deeper.dat is refused, but extra.dat is read on to
// STARTMAP: 6 and the main file on to FOOD: 5. A missing file gives a warning unless -NOWARN
// stands before the name, and reading goes on either way. Quotes allow a name with blanks.
TEST_F(ScenarioConfig, Includes) {
  dir_.Write("extra.dat", "CCPOINTS: 12\nINCLUDE: deeper.dat\nSTARTMAP: 6\n");
  dir_.Write("deeper.dat", "CCPOINTS: 99\n");
  dir_.Write("quoted name.dat", "CCMAXATTRIB: 17\n");
  // The value differs from the default of 1, so reading this file would show in CCMinAttrib.
  dir_.WriteRaw("outside.dat", "CCMINATTRIB: 8\n");
  ASSERT_EQ(
      Read("INCLUDE: extra.dat\nFOOD: 5\nINCLUDE: missing.dat\nINCLUDE: -NOWARN missing.dat\n"
           "INCLUDE: -NOWARN \"quoted name.dat\"\nINCLUDE: ..\\..\\outside.dat\nINCLUDE: -NOWARN ../../outside.dat\n"
           "INCLUDE: /etc/passwd\nINCLUDE extra.dat\n"),
      1);
  EXPECT_EQ(game_.CCPoints, 12);
  EXPECT_EQ(game_.StartMap, 6);
  EXPECT_EQ(game_.FoodDefaultRate, 5);
  EXPECT_EQ(game_.CCMaxAttrib, 17);
  EXPECT_EQ(game_.CCMinAttrib, 1);  // nothing outside the data directory is read
  const std::vector<std::string> expected = {
      "ERROR: Max 1 nested file exceeded; could not open deeper.dat", "WARNING: Could not open DATA1\\missing.dat",
      "WARNING: Could not open DATA1\\..\\..\\outside.dat",           "WARNING: Could not open DATA1\\/etc/passwd",
      "WARNING: Could not open DATA1\\ extra.dat",
  };
  EXPECT_EQ(Lines(), expected);
}

TEST_F(ScenarioConfig, NoScenarioFileKeepsTheDefaults) {
  ClearPrintedLines();
  EXPECT_EQ(game_.ReadConfigFile(), 0);
  EXPECT_EQ(game_.StartMap, 1);
  EXPECT_TRUE(Lines().empty());
  dir_.Write("scenario1.dat", "STARTMAP: 3\n");
  EXPECT_EQ(game_.ReadConfigFile(), 1);
  EXPECT_EQ(game_.StartMap, 3);
  // The first name wins when both files are there.
  dir_.Write("scenario.dat", "STARTMAP: 8\n");
  EXPECT_EQ(game_.ReadConfigFile(), 1);
  EXPECT_EQ(game_.StartMap, 8);
}

TEST_F(ScenarioConfig, PlugInsAreRequestedOnOneManager) {
  // The first PLUGINCMD comes before a PLUGIN line and gives no message. The two PLUGIN lines
  // share one manager, whose Count is 256 although both loads fail, so Count does not tell how
  // many plug-ins are loaded.
  ASSERT_EQ(Read("PLUGINCMD: ignored\nPLUGIN: plugins\\one.so\nPLUGIN: two.so\nPLUGINCMD: hello\n"), 1);
  ASSERT_NE(game_.PlugIns, nullptr);
  EXPECT_EQ(game_.PlugIns->Count, 256);
  EXPECT_EQ(GetAPIGame(), &game_);
  const std::vector<std::string> expected = {"ERROR (PlugInLoad): Failed to load plugin plugins\\one.so",
                                             "ERROR (PlugInLoad): Failed to load plugin two.so"};
  EXPECT_EQ(Lines(), expected);
}

TEST(ScenarioConfigGone, TheGameNoLongerServesThePlugInInterface) {
  ScenarioDir dir;
  dir.Write("scenario.dat", "PLUGIN: one.so\n");
  {
    // The inner scope ends the life of the game before the last check: its destructor has to take
    // the pointer back, or GetAPIGame would return a destroyed object.
    CGame game;
    game.ReadConfigFile();
    EXPECT_EQ(GetAPIGame(), &game);
  }
  EXPECT_EQ(GetAPIGame(), nullptr);
}

TEST_F(ScenarioConfig, VersionFile) {
  // The value ends at the first blank, so 2.5b is kept without the word after it, and the later
  // SAVE line replaces the earlier one.
  dir_.Write("version.dat", "QUORVELDAN1987 DATA V1\n# comment\nSAVE: 1.0\nOTHER: x\nSAVE: 2.5b extra\n");
  EXPECT_EQ(game_.LoadScenarioVersion(), 1);
  EXPECT_STREQ(game_.SaveVersion, "2.5b");
  dir_.Write("version.dat", "SAVE: 3\n");
  EXPECT_EQ(game_.LoadScenarioVersion(), 1);  // the earlier copy is freed
  EXPECT_STREQ(game_.SaveVersion, "3");

  CGame none;
  EXPECT_EQ(none.LoadScenarioVersion(), 1);
}

TEST(ScenarioConfigVersion, MissingFileLeavesNoVersion) {
  ScenarioDir dir;
  CGame game;
  ClearPrintedLines();
  // A scenario without a version file counts as success. SaveVersion stays null, and in that state
  // PrepNewGame writes no version.dat.
  EXPECT_EQ(game.LoadScenarioVersion(), 1);
  EXPECT_EQ(game.SaveVersion, nullptr);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(ScenarioConfig, DefaultsLastInventoryOrder) {
  // Three item definitions to check the order against.
  game_.ItemDefs = new CVPList;
  game_.ItemDefs->Init(3);
  for (int id = 1; id <= 3; ++id) {
    auto* def = new CGItemDef;
    def->DefID = static_cast<uint16_t>(id);
    game_.ItemDefs->Set(id, def);
  }
  ClearPrintedLines();
  EXPECT_EQ(game_.LoadGameDefaultsLastFile(nullptr), 1);  // no file
  EXPECT_EQ(game_.InvOrderList, nullptr);

  // The first number is the length and the rest are item ids: 3 2 1 3 means three items in the
  // order 2, 1, 3.
  dir_.Write("DefaultsLast.dat", "OTHER: 1\nINVORDER: 3 2 1 3\n");
  // A key name limits the load to that key, so asking for OTHER: leaves INVORDER unread; null sets
  // no such limit.
  EXPECT_EQ(game_.LoadGameDefaultsLastFile("OTHER:"), 1);
  EXPECT_EQ(game_.InvOrderList, nullptr);
  EXPECT_EQ(game_.LoadGameDefaultsLastFile("INVORDER:"), 1);
  ASSERT_NE(game_.InvOrderList, nullptr);
  ASSERT_EQ(game_.InvOrderList->count, 3);
  EXPECT_EQ(game_.InvOrderList->values[0], 2);
  EXPECT_EQ(game_.InvOrderList->values[2], 3);

  // A list that exists is not read again.
  dir_.Write("DefaultsLast.dat", "INVORDER: 1 1\n");
  EXPECT_EQ(game_.LoadGameDefaultsLastFile(nullptr), 1);
  EXPECT_EQ(game_.InvOrderList->count, 3);

  // An existing list stops the load, so it is deleted and the pointer cleared before the bad line
  // is tried.
  delete game_.InvOrderList;
  game_.InvOrderList = nullptr;
  // Four places are asked for with three items defined, and item 1 is named twice. The load
  // returns 0 and leaves no partly filled list behind.
  dir_.Write("DefaultsLast.dat", "INVORDER: 4 1 2 3 1\n");
  ClearPrintedLines();
  EXPECT_EQ(game_.LoadGameDefaultsLastFile(nullptr), 0);
  EXPECT_EQ(game_.InvOrderList, nullptr);
  const std::vector<std::string> expected = {"ERROR (LoadInvOrder): Failed to load or create list",
                                             "ERROR (LoadGameDefaultsLastFile): Could not load inventory order"};
  EXPECT_EQ(PrintedLines(), expected);
}

}  // namespace
