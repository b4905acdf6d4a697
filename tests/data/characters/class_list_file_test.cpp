// The loader of classes.dat: its three lists, its keys and its failures.
#include <gtest/gtest.h>

#include <string>

#include "data/characters/class_def.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

namespace {

using testsupport::ScenarioDir;

// Checks LoadClassList against classes.dat texts written into a ScenarioDir: a good file read
// section by section, one record with its keys in full, and texts that must give no list. The
// tests reset the engine globals, write the file, load it and look records up by ID. A null
// section name reads the list at the top, a word such as RACES the list under that word, and
// loaded lists go back through FreeClassDefList. In this text the commented-out record 9 and the
// UNKNOWN: line must not disturb the records around them; LIST: 2 counts Fighter and Mage alone.
const char kClasses[] =
    "# the classes\n"
    "LIST: 2\n"
    "C: 1 Fighter 40 100\n"
    "BCSTATS: 12 2 1 1 8 -2\n"
    "ATTRIB: 1 0 1 0 0 0\n"
    "/*\n"
    "C: 9 Hidden 0 0\n"
    "*/\n"
    "C: 2 Mage 41 120\n"
    "SPATTRIB: 1\n"
    "SPMOD: 150 20\n"
    "CASTERTYPE: 1\n"
    "STSPELLS: 2 3 4\n"
    "BSAVES: 0 1 65535\n"
    "PLSAVES: 1 2 3\n"
    "UNKNOWN: 5\n"
    "RACES\n"
    "LIST: 1\n"
    "C: 1 Human 0 0\n"
    "BCSTATS: 8 0 0 1 4 0\n"
    "GENDER\n"
    "LIST: 2\n"
    "C: 1 Male 0 0\n"
    "C: 2 Female 0 0\n";

TEST(ClassListFile, ReadsTheThreeSections) {
  testsupport::ResetEngineGlobals();
  ScenarioDir dir;
  dir.Write("classes.dat", kClasses);
  // The file is read anew for each section, so the three lists are separate objects and are freed
  // one by one at the end.
  CVPIList* classes = LoadClassList(1, nullptr);
  CVPIList* races = LoadClassList(1, "RACES");
  CVPIList* genders = LoadClassList(1, "GENDER");
  ASSERT_NE(classes, nullptr);
  ASSERT_NE(races, nullptr);
  ASSERT_NE(genders, nullptr);
  auto* fighter = static_cast<CGClassDef*>(classes->GetByID(1));
  auto* mage = static_cast<CGClassDef*>(classes->GetByID(2));
  ASSERT_NE(fighter, nullptr);
  ASSERT_NE(mage, nullptr);
  EXPECT_EQ(classes->GetByID(9), nullptr);  // in a block comment
  EXPECT_EQ(fighter->ClassTile, 40);
  EXPECT_EQ(fighter->XPBase, 100);
  // BCSTATS: 12 2 1 1 8 -2 is read by position: the first value is HPMod, the fifth SidesMod and
  // the sixth DDBMod.
  EXPECT_EQ(fighter->HPMod, 12);
  EXPECT_EQ(fighter->SidesMod, 8);
  EXPECT_EQ(fighter->DDBMod, -2);
  EXPECT_EQ(fighter->AttribMods[2], 1);
  EXPECT_EQ(mage->SPAttrib, 1);
  EXPECT_EQ(mage->SPMod, 150);
  EXPECT_EQ(mage->SPLevelMod, 20);
  EXPECT_EQ(mage->CasterType, 1);
  // STSPELLS: 2 3 4 starts with its count, so the spells are 3 and 4. Asserting the count keeps
  // index 1 on the next line inside the array.
  ASSERT_EQ(mage->StartSpellCount, 2);
  EXPECT_EQ(mage->StartSpells[1], 4);
  EXPECT_EQ(mage->SaveMods[2], -1);  // the same bits, signed
  EXPECT_EQ(mage->LevelSaveDivs[2], 3);
  EXPECT_STREQ(GetClassDefName(races, 1), "Human");
  // No record has ID 0; the lookup answers with the text None instead of a null pointer.
  EXPECT_STREQ(GetClassDefName(races, 0), "None");
  // The last argument is the length of the text, which is compared with the start of a name: F
  // finds Female, Ma finds Male. A result of 0 means no match.
  EXPECT_EQ(FindClassDefID(genders, "F", 1), 2);
  EXPECT_EQ(FindClassDefID(genders, "f", 1), 0);  // case-sensitive
  EXPECT_EQ(FindClassDefID(genders, "Ma", 2), 1);
  FreeClassDefList(classes);
  FreeClassDefList(races);
  FreeClassDefList(genders);
}

// Every key of a record reaches its field; words near a key (another case,
// a letter more or less) are passed over with their lines.
TEST(ClassListFile, EveryKeyReachesItsFieldAndNearMissesArePassedOver) {
  testsupport::ResetEngineGlobals();
  ScenarioDir dir;
  // The near misses below the good lines carry 9 or 99, so one taken for a key would overwrite a
  // value checked further down.
  dir.Write("classes.dat",
            "LIST: 1\n"
            "c: 5 Wrong 1 1\nC 5 Wrong 1 1\n"
            "C: 1 Ranger 7 300\n"
            "ATTRIB: 1 2 3 4 5 6\nBCSTATS: 1 2 3 4 5 6\nLCSTATS: 7 8 9 10 11 12\nBSAVES: 1 2 3\n"
            "LSAVES: 4 5 6\nPLSAVES: 7 8 9\nSPMOD: 10 11\nCASTERDURMOD: 12 13\nCPCMMAX: 14 15\n"
            "ITEMTYPES: 2 6 7\nSPELLS: 3 1 2 3\nSTSPELLS: 1 9\nLEVELTYPE: 2\nPLAC: 3\nPLAB: 4\nPLDDB: 5\n"
            "SPATTRIB: 6\nCASTERTYPE: 7\nCASTERSAVEMOD: 8\nTRAPS: 9\n"
            "attrib: 9 9 9 9 9 9\nATTRIB 9 9 9 9 9 9\nATTRIB:: 9 9 9 9 9 9\nBCSTAT: 9 9 9 9 9 9\n"
            "TRAPS 99\ntraps: 99\nSPELL: 1 9\nSPELLS 1 9\nSTSPELL: 1 9\nPLA: 99\nPLACE: 99\n"
            "list: 3\nLIST 3\n");
  CVPIList* list = LoadClassList(1, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetByID(5), nullptr);
  auto* c = static_cast<CGClassDef*>(list->GetByID(1));
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->Name, "Ranger");
  // Two elements are folded into one number: 1 * 100000 + 6 = 100006, where a line of 9s would
  // give 900009. The sums below work the same way, such as 12 * 100 + 13 = 1213 for CASTERDURMOD:.
  EXPECT_EQ(c->AttribMods[0] * 100000 + c->AttribMods[5], 100006);
  EXPECT_EQ(c->HPMod, 1);
  EXPECT_EQ(c->DDBMod, 6);
  EXPECT_EQ(c->LevelHP, 7);
  EXPECT_EQ(c->LevelDDB, 12);
  EXPECT_EQ(c->SaveMods[0] * 10 + c->SaveMods[2], 13);
  EXPECT_EQ(c->LevelSaves[0] * 10 + c->LevelSaves[2], 46);
  EXPECT_EQ(c->LevelSaveDivs[0] * 10 + c->LevelSaveDivs[2], 79);
  EXPECT_EQ(c->SPMod, 10);
  EXPECT_EQ(c->SPLevelMod, 11);
  EXPECT_EQ(c->CasterDurMod[0] * 100 + c->CasterDurMod[1], 1213);
  EXPECT_EQ(c->PCMMax[0] * 100 + c->PCMMax[1], 1415);
  ASSERT_EQ(c->ItemTypeCount, 2);
  EXPECT_EQ(c->ItemTypes[1], 7);
  ASSERT_EQ(c->SpellCount, 3);
  EXPECT_EQ(c->Spells[2], 3);
  ASSERT_EQ(c->StartSpellCount, 1);
  EXPECT_EQ(c->StartSpells[0], 9);
  EXPECT_EQ(c->LevelType, 2);
  EXPECT_EQ(c->LevelACDiv, 3);
  EXPECT_EQ(c->LevelABDiv, 4);
  EXPECT_EQ(c->LevelDDBDiv, 5);
  EXPECT_EQ(c->SPAttrib, 6);
  EXPECT_EQ(c->CasterType, 7);
  EXPECT_EQ(c->CasterSaveMod, 8);
  EXPECT_EQ(c->Traps, 9);
  FreeClassDefList(list);
}

TEST(ClassListFile, BrokenFilesGiveNoList) {
  testsupport::ResetEngineGlobals();
  ScenarioDir dir;
  const struct {
    const char* what;
    const char* text;
    const char* section;
  } cases[] = {
      {"a key before any record", "LIST: 1\nBCSTATS: 1 1 1 1 1 1\nC: 1 A 0 0\n", nullptr},
      {"a value that cannot be read", "LIST: 1\nC: 1 A 0 0\nATTRIB: 1 2\n", nullptr},
      {"a short record line", "LIST: 1\nC: 1 A\n", nullptr},
      {"no LIST:", "C: 1 A 0 0\n", nullptr},
      {"no count", "LIST:\n", nullptr},
      {"a missing section", "LIST: 1\nC: 1 A 0 0\n", "RACES"},
      {"a broken spell list", "LIST: 1\nC: 1 A 0 0\nSPELLS: x\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("classes.dat", c.text);
    CVPIList* list = LoadClassList(1, c.section);
    EXPECT_EQ(list, nullptr);
    // Null is the expected argument here; the call is there so that a list loaded against
    // expectation is still freed.
    FreeClassDefList(list);
  }
  // The last row of the table has already printed the SPELLS message, so without clearing, the
  // check below could pass on that old line.
  ClearPrintedLines();
  dir.Write("classes.dat", "LIST: 1\nC: 1 A 0 0\nSPELLS: x\n");
  EXPECT_EQ(LoadClassList(1, nullptr), nullptr);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (LoadCreateClassList SPELLS): Failed"));
  // A list filled past its count overwrites its oldest record.
  dir.Write("classes.dat", "LIST: 1\nC: 1 A 0 0\nC: 2 B 0 0\n");
  // LIST: 1 gives one place. A takes it and B then replaces A, so ID 1 is gone, yet the load
  // itself succeeds.
  CVPIList* list = LoadClassList(1, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetByID(1), nullptr);
  EXPECT_STREQ(GetClassDefName(list, 2), "B");
  FreeClassDefList(list);
}

}  // namespace
