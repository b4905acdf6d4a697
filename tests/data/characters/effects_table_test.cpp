// The effects table and the complex spells as read from their files.
#include <gtest/gtest.h>

#include <string>

#include "data/characters/c_spell_list.h"
#include "data/characters/effect.h"
#include "data/characters/effects_table.h"
#include "data/characters/power.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

namespace {

// Loads the effects table and the complex spells from texts and checks what reaches their records,
// menus and messages. The effects tests go through Load, which writes effects.dat and hands back
// the table, or null when the loader refuses the text; the caller frees it. The spell tests write
// cspells.dat themselves and call LoadCSpellList. In an effects text the lines work on state: DEF:
// opens an effect, POWER: gives it a power, and later power keys apply to the last power read,
// even after another DEF:.
class EffectsFile : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetEngineGlobals(); }
  CVPList* Load(const std::string& text) {
    dir.Write("effects.dat", "QUORVELDAN1987 DATA V1\n" + text);
    CVPList* list = nullptr;
    // The result of the loader decides, not the pointer, so a refused text gives null whatever was
    // left in list.
    return LoadEffectTableDefault(&list, 1) ? list : nullptr;
  }
  testsupport::ScenarioDir dir;
};

TEST_F(EffectsFile, EachKeyFillsItsField) {
  // The script must be on disk before the table is loaded, because PSCRIPT: 4 reads it during the
  // load. Script 8 has no file: that is reported, the load goes on and the power keeps script 4.
  dir.Write("script4.dat", "SCRIPT: 4\n10 M \"hi\"\nEND\n");
  CVPList* list = Load(
      "LIST: 6\n"
      "DEF: 1 POWER\nMESSAGE: \"A trap\"\nSCRIPT: 7\n"
      "POWER: DAMAGE \"Spikes\" 9\nSAVE: 300\nRESITEM: 4 2\nRESREPITEM: 5\nRID\nDAMAGE: 1 6 2\nFREQUENCY: 3\n"
      "TURNRATE: 2\nDURATION: 10\nPLEVEL: 4\nFX: 2 8\nRIFX: 3 9\nCHANCE: 40\nRANGE: 5\nCHECKLOS\nIDRANGE: 10 12\n"
      "RANGEFX: 6\nSAVETYPE: WILL\nPMESSAGE: \"Ouch %d\"\nSAVERED: 50\nSAVERED: 100\nDOINITIALFX\nDOSAVE\nFLAG1\n"
      "PSCRIPT: 4\nPSCRIPT: 8\n"
      "DEF: 2 MULTI\nMULTI: 2 3 4\nREFID: 6\nTRAPMULTI\n"
      "DEF: 3 12\n"
      "DEF: 3 LDOOR\nRID: 77\n");
  ASSERT_NE(list, nullptr);
  auto* e1 = static_cast<CGEffect*>(list->Get(1));
  ASSERT_NE(e1, nullptr);
  EXPECT_STREQ(e1->Message, "A trap");
  EXPECT_EQ(e1->ScriptID, 7);
  // SCRIPT: and REFID: both write ScriptID; HasScript tells them apart, 1 here and 0 for effect 2
  // below.
  EXPECT_EQ(e1->HasScript, 1);
  CGPower* p = e1->GetPower();
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Name, "Spikes");
  EXPECT_EQ(p->PowerType, 5);
  EXPECT_EQ(p->EffectID, 1);
  // SAVE: 300 does not fit the field, which keeps the low eight bits: 300 - 256 = 44.
  EXPECT_EQ(p->Save, 44);
  EXPECT_EQ(p->ResItem, 4);
  EXPECT_EQ(p->ResItem2, 2);
  EXPECT_EQ(p->ResRepItem, 5);
  // The later DEF: line's RID: still belongs to the last power read.
  EXPECT_EQ(p->RID, 77);
  // DAMAGE: 1 6 2 folded into one number: 1 * 100 + 6 * 10 + 2 = 162.
  EXPECT_EQ(p->Damage[0] * 100 + p->Damage[1] * 10 + p->Damage[2], 162);
  EXPECT_EQ(p->Frequency, 3);
  EXPECT_EQ(p->TurnRate, 2);
  EXPECT_EQ(p->Duration, 10);
  EXPECT_EQ(p->PLevel, 4);
  EXPECT_EQ(p->FX[0] * 10 + p->FX[1], 28);
  EXPECT_EQ(p->RIFX[0] * 10 + p->RIFX[1], 39);
  EXPECT_EQ(p->Chance, 40);
  EXPECT_EQ(p->Range, 5);
  EXPECT_EQ(p->CheckLOS, 1);
  // SAVERED: shares the field IDLow with IDRANGE:, so the order of the lines matters: IDRANGE: 10
  // 12 sets 10, SAVERED: 50 overwrites it, and the refused SAVERED: 100 leaves the 50 in place.
  EXPECT_EQ(p->IDLow, 50);  // SAVERED: after IDRANGE:
  EXPECT_EQ(p->IDHigh, 12);
  EXPECT_EQ(p->RangeFX, 6);
  EXPECT_EQ(p->SaveType, 3);
  EXPECT_STREQ(p->PMessage, "Ouch %d");
  // DOINITIALFX, DOSAVE and FLAG1 gather in one field, 7 for the three together; a later word must
  // not wipe out an earlier one.
  EXPECT_EQ(p->PowerFlags, 7);
  EXPECT_NE(p->GetScript(), nullptr);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (LoadEffectTable): Invalid save reduction 100"));
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (LoadEffectTable): Could not load external script 8 (effect 1)"));
  auto* e2 = static_cast<CGEffect*>(list->Get(2));
  ASSERT_NE(e2->GetMultiList(), nullptr);
  // Unlike the spell lists of classes.dat, MULTI: has no leading count: 2 3 4 are three values,
  // and the count comes from the line.
  EXPECT_EQ(e2->GetMultiList()->count, 3);
  EXPECT_EQ(e2->GetMultiList()->values[2], 4);
  EXPECT_EQ(e2->ScriptID, 6);
  EXPECT_EQ(e2->HasScript, 0);
  EXPECT_EQ(e2->Flags, CGEffect::kTrapMulti);
  EXPECT_EQ(static_cast<CGEffect*>(list->Get(3))->Type, 3);  // the later DEF: takes the place
  CGEffect* found = nullptr;
  EXPECT_EQ(GetEffectByGID(&found, e2, 3, list), 1);
  EXPECT_EQ(found, list->Get(3));
  FreeEffectTable(list);
}

// Words are matched whole and in their case: a word in another case, with a
// letter more or less, or a prefix of a keyword is passed over with its line.
TEST_F(EffectsFile, WordsNearAKeywordArePassedOver) {
  // The near misses stand where the real key would be valid, after an open effect or power, so
  // they are passed over for their spelling and not for their place.
  CVPList* list = Load(
      "LIST: 2\n"
      "list: 5\nLIST 5\nDEF 2 LDOOR\ndef: 2 LDOOR\n"
      "DEF: 1 POWER\nmessage: \"no\"\nMESSAGE \"no\"\nSCRIPT:: 5\nPOWER:X DAMAGE\n"
      "POWER: DAMAGE \"Spikes\"\n"
      "save: 9\nSAVE 9\nSAVE:: 9\nDAMAGE 9 9 9\nRange: 9\nRIDX\nRI\nCHECKLOS:\nFLAG\nFLAG12\nDOSAVES\n"
      "IDRANGE 7 8\nWPARAM 7 8\nSAVERED 60\nSAVERED:: 60\n"
      "DEF: 2 MULTI\nTRAPMULTI:\ntrapmulti\nMULTI 5 6\nREFID 3\nWPARAM: 3 4\n");
  ASSERT_NE(list, nullptr);
  auto* e1 = static_cast<CGEffect*>(list->Get(1));
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(e1->Message, nullptr);
  EXPECT_EQ(e1->ScriptID, 0);
  CGPower* p = e1->GetPower();
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Name, "Spikes");
  EXPECT_EQ(p->Save, 0);
  EXPECT_EQ(p->Damage[0] + p->Damage[1] + p->Damage[2], 0);
  EXPECT_EQ(p->Range, 0);
  EXPECT_EQ(p->RID, 0);
  EXPECT_EQ(p->CheckLOS, 0);
  EXPECT_EQ(p->PowerFlags, 0);
  // WPARAM: on the last power read sets the ID range as IDRANGE: does.
  EXPECT_EQ(p->IDLow, 3);
  EXPECT_EQ(p->IDHigh, 4);
  auto* e2 = static_cast<CGEffect*>(list->Get(2));
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(e2->Flags, 0);
  EXPECT_EQ(e2->GetMultiList(), nullptr);
  EXPECT_EQ(e2->ScriptID, 0);
  FreeEffectTable(list);
}

TEST_F(EffectsFile, BrokenFilesLeaveNothing) {
  const char* const broken[] = {
      "DEF: 1 POWER\nLIST: 2\n",           // DEF: before LIST:
      "LIST: 2\nDEF: 3 POWER\n",           // an ID outside the list
      "LIST: 2\nDEF: 1 LDOOR\nSAVE: 5\n",  // a power key without a power
      "LIST: 2\nMESSAGE: \"x\"\n",         // an effect key without an effect
      "LIST: 2\nDEF: 1 POWER\nPOWER: DAMAGE\nDEF: 2 MULTI\nMULTI: 1\nPOWER: TEST\nLIST: 3\n",
  };
  for (const char* text : broken) EXPECT_EQ(Load(text), nullptr) << text;
  // IDRANGE: without a power is passed over; a second POWER: replaces the first.
  CVPList* list = Load("LIST: 1\nDEF: 1 POWER\nIDRANGE: 1 2\nMULTI: 5 6\nPOWER: TEST\nPOWER: STUN \"<NULL>\"\n");
  ASSERT_NE(list, nullptr);
  auto* e = static_cast<CGEffect*>(list->Get(1));
  EXPECT_EQ(e->GetPower()->PowerType, 8);
  // The quoted text <NULL> stands for no name and gives a null pointer, not a string with that
  // text.
  EXPECT_EQ(e->GetPower()->Name, nullptr);
  FreeEffectTable(list);
  // For a file that does not exist the loader returns 0 and leaves the caller's pointer null.
  CVPList* none = nullptr;
  EXPECT_EQ(LoadEffectTable(&none, "DATA1\\missing.dat", 1), 0);
  EXPECT_EQ(none, nullptr);
}

// The complex spells' words are matched whole and in their case too.
TEST_F(EffectsFile, ComplexSpellWordsNearAKeywordArePassedOver) {
  dir.Write("cspells.dat",
            "QUORVELDAN1987 DATA V1\nLIST: 9\nspell: 3 \"No\"\nSPELL 3 \"No\"\nSPELL:: 3 \"No\"\n"
            "SPELL: 4 \"Fire\"\nsp: 9\nSP 9\nSP:: 9\nSPX: 9\nrefid: 9\nREFID 9\nBVALUE 9\nbvalue: 9\nSP: 3\n");
  CGCSpellList* list = LoadCSpellList(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Get(3), nullptr);
  auto* fire = static_cast<CGCSpell*>(list->Get(4));
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->SPCost, 3);
  EXPECT_EQ(fire->RefID, 0);
  EXPECT_EQ(fire->BValue, 0);
  FreeCSpellList(list);
}

TEST_F(EffectsFile, ComplexSpellsAndTheirMenus) {
  dir.Write("cspells.dat",
            "QUORVELDAN1987 DATA V1\nLIST: 9\nSPELL: 2 \"Fireball\"\nSP: 20\nSPELL: 4 \"Fire\"\nSP: 3\nREFID: 8\n"
            "BVALUE: 2\nSPELL: 9 \"Frost\"\nSP: 5\n");
  CGCSpellList* list = LoadCSpellList(1);
  ASSERT_NE(list, nullptr);
  // The known spells are IDs in an order of their own, and 7 has no record in the list. Fireball
  // costs 20, Fire 3 and Frost 5.
  const uint16_t known[] = {4, 2, 9, 7};
  ClearPrintedLines();
  // With 10 points Fireball drops out and ID 7 is skipped, so the menu numbers Fire 1 and Frost 2:
  // the numbers follow the menu, not the place in known.
  EXPECT_EQ(ListCSpells(list, known, 4, 10), 2);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "1: Fire (3 SP)"));
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "2: Frost (5 SP)"));
  // The same choice of spells, but labelled with the spell's ID, so Frost shows as 9.
  EXPECT_EQ(ListCSpellsByID(list, known, 4, 10, 1), 2);
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "9: Frost (5 SP)"));
  // Turning a menu number back into a spell repeats the menu's selection, so it needs the same
  // known spells and the same points as the listing.
  EXPECT_EQ(GetListedCSpell(list, known, 4, 10, 2), list->Get(9));
  // The position is the index in known, counted from 0: Frost, second in the menu, is known[2]. A
  // number past the menu gives -1.
  EXPECT_EQ(GetListedCSpellPos(list, known, 4, 10, 2), 2);
  EXPECT_EQ(GetListedCSpellPos(list, known, 4, 10, 3), -1);
  // The start of a name is enough, in either case, and the order of known decides: fi fits both
  // Fire and Fireball, and Fire comes first there. A closing dot asks for the whole name, so fir.
  // finds nothing. The 30 points keep Fireball within reach.
  EXPECT_EQ(FindCSpellByName(list, known, 4, 30, "fi"), list->Get(4));
  EXPECT_EQ(FindCSpellByName(list, known, 4, 30, "FIREBALL."), list->Get(2));
  EXPECT_EQ(FindCSpellByName(list, known, 4, 30, "fir."), nullptr);
  EXPECT_EQ(FindCSpellByName(list, known, 4, 30, ""), nullptr);
  // Fireball is known, but its cost of 20 is above the 10 points given.
  EXPECT_EQ(GetKnownCSpell(list, known, 4, 10, 2), nullptr);
  EXPECT_EQ(static_cast<CGCSpell*>(list->Get(4))->RefID, 8);
  EXPECT_EQ(static_cast<CGCSpell*>(list->Get(4))->BValue, 2);
  FreeCSpellList(list);
  struct Broken {
    const char* text;
    const char* message;
  };
  // LIST: also bounds the IDs, so spell 3 does not fit a list of 2. A value that cannot be read is
  // an argument underrun, while a key with nothing behind it fails as a line.
  const Broken broken[] = {
      {"LIST: 2\nSP: 3\n", "ERROR (LoadCSpellList SP): Spell object not defined"},
      {"LIST: 2\nSPELL: 1 \"A\"\nREFID: x\n", "ERROR (LoadCSpellList REFID): Argument underrun"},
      {"LIST: 2\nSPELL: 1\n", "ERROR (LoadCSpellList SPELL): Argument underrun"},
      {"LIST: 2\nSPELL: 3 \"A\"\n", "ERROR (LoadCSpellList SPELL): Could not add object to list"},
      {"LIST: 2\nSPELL: 1 \"A\"\nBVALUE:\n", "ERROR (LoadCSpellList BVALUE): Could not read line"},
  };
  for (const Broken& b : broken) {
    dir.Write("cspells.dat", std::string("QUORVELDAN1987 DATA V1\n") + b.text);
    ClearPrintedLines();
    EXPECT_EQ(LoadCSpellList(1), nullptr) << b.text;
    EXPECT_TRUE(testsupport::Has(PrintedLines(), b.message)) << b.text;
  }
}

}  // namespace
