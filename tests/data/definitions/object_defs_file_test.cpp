// The objdefs.dat loader: sections, headers, keys, refusals and messages.
#include "data/definitions/object_defs_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/characters/power.h"
#include "data/definitions/item_res_def.h"
#include "data/definitions/object_defs.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "support/scenario_dir.h"

namespace {

using testsupport::ScenarioDir;

// Loads one kind from a file of the given text; the list is freed with the
// fixture.
class ObjDefsFile : public ::testing::Test {
 protected:
  // Releases whatever a test left loaded. A test that already called FreeAll leaves nothing in the
  // list, so the second call does no work.
  ~ObjDefsFile() override { FreeAll(); }

  // Replaces the whole objdefs.dat on each call, so a test that loads twice starts from the new
  // text alone.
  int Load(char kind, const std::string& text) {
    dir_.Write("objdefs.dat", text);
    return LoadKind(kind);
  }
  // Loads from the file already in place, which lets one test read several sections of the same
  // file. The printed lines are cleared first, so PrintedLines afterwards covers just this load.
  int LoadKind(char kind) {
    ClearPrintedLines();
    CVPList* list = nullptr;
    int result = LoadCreateDefs(&list, kind, 1);
    // The kind is stored beside the list because freeing depends on it. A load that returned 0 is
    // not recorded.
    if (result) lists_.push_back({kind, list});
    // Get and List refer to the latest load. Lists from earlier loads stay alive in lists_ until
    // FreeAll.
    last_ = list;
    return result;
  }
  template <typename Def>
  Def* Get(int id) const {
    // Nothing checks that Def fits the kind that was loaded, so the caller has to name the
    // matching type. IDs count from 1, and an unused ID gives null.
    return static_cast<Def*>(last_->Get(id));
  }
  CVPList* List() const { return last_; }

  // Each kind has its own free function because the definitions own different things, such as a
  // creature's power or an NPC's offer.
  void FreeAll() {
    for (auto& [kind, list] : lists_) {
      switch (kind) {
        case 'C': FreeCreatureDefList(list); break;
        case 'N': FreeNPCDefList(list); break;
        case 'L': FreeLocationDefList(list); break;
        case 'V': FreeVehicleDefList(list); break;
        case 'I': FreeItemDefList(list); break;
      }
    }
    lists_.clear();
    // Cleared with the lists so that Get and List can't reach a list that was just freed.
    last_ = nullptr;
  }

  ScenarioDir dir_;
  std::vector<std::pair<char, CVPList*>> lists_;
  CVPList* last_ = nullptr;
};

// Everything in a creature header after the ID: name, tile 10, type 1, terrain, AI mode, HP 4, AC
// 10, AB 2, damage 1 3 0, XP 5 and treasure 0.
const char* kCreatureLine = "\"Rat\" 10 1 LAND HOSTILE 4 10 2 1 3 0 5 0";

// IDs are positions in a list whose size the CLIST: line fixes. With size 3, IDs 4 and 0 are
// refused with a message each, yet the load still returns 1.
TEST_F(ObjDefsFile, SparseIDsLeaveEmptyPositionsAndAnIDBeyondTheListIsReported) {
  ASSERT_EQ(Load('C', std::string("CLIST: 3\nC: 1 ") + kCreatureLine +
                          "\nC: 3 \"Bat\" 11 1 ALL WANDER 2 8 1 1 2 0 3 0\n"
                          "C: 4 \"Wolf\" 12 1 LAND HOSTILE 9 12 3 1 6 1 20 0\nLOOK: \"grey\"\n"
                          "C: 0 \"Nobody\" 12 1 LAND HOSTILE 9 12 3 1 6 1 20 0\nEND\n"),
            1);
  ASSERT_EQ(List()->GetSize(), 3);
  ASSERT_NE(Get<CGCreatureDef>(1), nullptr);
  EXPECT_EQ(Get<CGCreatureDef>(2), nullptr);
  ASSERT_NE(Get<CGCreatureDef>(3), nullptr);
  EXPECT_STREQ(Get<CGCreatureDef>(3)->Name, "Bat");
  // The words in a header become numbers: WANDER is stored as 5 and ALL as 3.
  EXPECT_EQ(Get<CGCreatureDef>(3)->AIMode, 5);
  EXPECT_EQ(Get<CGCreatureDef>(3)->TCap, 3);
  EXPECT_EQ(Get<CGCreatureDef>(3)->Look, nullptr);  // the LOOK: went to the refused wolf
  const std::vector<std::string> expected = {"ERROR (LoadCreateDefs): Could not load creature def 4",
                                             "ERROR (LoadCreateDefs): Could not load creature def 0"};
  EXPECT_EQ(PrintedLines(), expected);
}

// Header values may run over a line break, and a plain number may replace a word, as the 5 does
// for the terrain here.
TEST_F(ObjDefsFile, CreatureHeaderValuesAndKeys) {
  ASSERT_EQ(Load('C',
                 "CLIST: 2\n"
                 "C: 2 \"Orc Chief\" 14 3\n  5 ENRAGED -7 11 4 2 8 3 -50 9\n"
                 "SAVES: 1 2 3\nRANGE: 4\nRANGEFX: RED\nATTACKDELAY: 300\nLOOK: \"A big orc.\"\nVTILE: 8\n"
                 "DEFENDER\nFEARLESS\nZOOMRANGED\nBOARD: 3 4\nBOARDTILE\nWIND: 2\nEGROUP: 6\nEGTREASURE: 7\n"
                 "AREFFECT: 8\nEPOWER: 9\nRESISTANCE: 10\nKILLSCRIPT: 11\nREFID: 12\nTYPE: 1 2\nPLEVEL: 3\n"
                 "MOVEEFFECT\nEND\n"),
            1);
  const CGCreatureDef* def = Get<CGCreatureDef>(2);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->DefID, 2);
  EXPECT_STREQ(def->Name, "Orc Chief");
  EXPECT_EQ(def->Tile, 14);
  EXPECT_EQ(def->Type, 3);
  EXPECT_EQ(def->TCap, 5);
  EXPECT_EQ(def->AIMode, 7);
  EXPECT_EQ(def->HP, -7);
  EXPECT_EQ(def->AC, 11);
  EXPECT_EQ(def->AB, 4);
  EXPECT_EQ(def->Damage[0], 2);
  EXPECT_EQ(def->Damage[1], 8);
  EXPECT_EQ(def->Damage[2], 3);
  EXPECT_EQ(def->XP, -50);
  EXPECT_EQ(def->Treasure, 9);
  EXPECT_EQ(def->Saves[0], 1);
  EXPECT_EQ(def->Saves[2], 3);
  EXPECT_EQ(def->Range, 4);
  EXPECT_EQ(def->RangeFX, 4);
  // The delay is kept in eight bits, so 300 is stored as 300 - 256 = 44.
  EXPECT_EQ(def->AttackDelay, 300 & 0xFF);
  EXPECT_STREQ(def->Look, "A big orc.");
  EXPECT_EQ(def->VTile, 8);
  // The three combat keys each add a bit, so together they give 0x07.
  EXPECT_EQ(def->CombatFlags, 0x07);
  EXPECT_EQ(def->BoardFlags, 0x01 | 0x04);
  EXPECT_EQ(def->BoardID, 3);
  EXPECT_EQ(def->BoardID2, 4);
  EXPECT_EQ(def->Wind, 2);
  EXPECT_EQ(def->EGroup, 6);
  EXPECT_EQ(def->EGTreasure, 7);
  EXPECT_EQ(def->AREffect, 8);
  EXPECT_EQ(def->EPower, 9);
  EXPECT_EQ(def->Resistance, 10);
  EXPECT_EQ(def->KillScript, 11);
  EXPECT_EQ(def->RefID, 12);
  EXPECT_EQ(def->CType[0], 1);
  EXPECT_EQ(def->CType[1], 2);
  EXPECT_EQ(def->PLevel, 3);
  EXPECT_EQ(def->CFlags, 1);
  // Values that were cut, such as the attack delay, are not reported.
  EXPECT_TRUE(PrintedLines().empty());
}

// Since "x" is no ID, no definition is current until the next header. LOOK: and RANGE: are passed
// over in that state and must not reach creature 1.
TEST_F(ObjDefsFile, AHeaderWithoutItsIDLosesTheKeysUpToTheNextHeader) {
  ASSERT_EQ(Load('C', std::string("CLIST: 2\nC: x \"Bad\"\nLOOK: \"lost\"\nRANGE: 3\nC: 1 ") + kCreatureLine +
                          "\nLOOK: \"kept\"\nEND\n"),
            1);
  EXPECT_EQ(Get<CGCreatureDef>(2), nullptr);
  ASSERT_NE(Get<CGCreatureDef>(1), nullptr);
  EXPECT_STREQ(Get<CGCreatureDef>(1)->Look, "kept");
  // Still 0, which shows that RANGE: 3 was dropped and not held over for the next creature.
  EXPECT_EQ(Get<CGCreatureDef>(1)->Range, 0);
}

// Without a quote the name becomes empty, not null, and parsing goes on at the same place, so the
// first number is still taken as the tile.
TEST_F(ObjDefsFile, AHeaderWithoutItsQuotedNameGetsAnEmptyName) {
  ASSERT_EQ(Load('C', "CLIST: 1\nC: 1 10 1 LAND HOSTILE 4 10 2 1 3 0 5 0\nEND\n"), 1);
  EXPECT_STREQ(Get<CGCreatureDef>(1)->Name, "");
  EXPECT_EQ(Get<CGCreatureDef>(1)->Tile, 10);
  EXPECT_EQ(Get<CGCreatureDef>(1)->HP, 4);
  FreeAll();
  ASSERT_EQ(Load('I', "ILIST: 1\nI: 1 30 TOOL 2\nEND\n"), 1);
  EXPECT_STREQ(Get<CGItemDef>(1)->Name, "");
  EXPECT_EQ(Get<CGItemDef>(1)->Tile, 30);
  // A bare weight is multiplied by 1000, so 2 becomes 2000.
  EXPECT_EQ(Get<CGItemDef>(1)->Weight, 2000u);
}

// POWER- keys apply to the current power, which is the last one made and not necessarily one of
// the current creature. A new POWER: line or the freeing of its owner changes that.
TEST_F(ObjDefsFile, PowersAndTheirRanges) {
  ASSERT_EQ(Load('C', std::string("CLIST: 4\n") + "C: 1 " + kCreatureLine +
                          "\n"
                          "POWER: \"Bite\" POISON 30 2 5 17 6 7\nPOWER-CHECKLOS\nPOWER-IDRANGE: 9 5\n"
                          "POWER-IDRANGES: 2; 5-9 12\nPOWER-SAVE: 258\nPOWER-DAMAGE: 1 6 2\nPOWER-RESITEM: 3 4\n"
                          "POWER-RID: 5\nPOWER-FX: 6 7\nPOWER-RANGEFX: 8\nPOWER-RIFX: 9 10\n"
                          // a creature without its own POWER: line leaves the current power alone
                          "C: 2 " +
                          kCreatureLine +
                          "\nPOWER-RID: 55\n"
                          "C: 3 " +
                          kCreatureLine +
                          "\nPOWER: THEFT 5 1 1 0 0 0\nPOWER-IDRANGES: 3; 5-9\n"
                          "C: 4 " +
                          kCreatureLine +
                          "\nPOWER: \"<NULL>\" 13 5 1 1 0 0 0\n"
                          "POWER-IDRANGES: 70000; 1-2\nPOWER-IDRANGES: 2; 0 4-5\nEND\n"),
            1);
  const CGPower* bite = Get<CGCreatureDef>(1)->Power;
  ASSERT_NE(bite, nullptr);
  EXPECT_STREQ(bite->Name, "Bite");
  // The power word is stored as a number, POISON as 6. The header then fills chance 30, range 2,
  // duration 5, resist item 17 and the two effects.
  EXPECT_EQ(bite->PowerType, 6);
  EXPECT_EQ(bite->Chance, 30);
  EXPECT_EQ(bite->Range, 2);
  EXPECT_EQ(bite->Duration, 5);
  EXPECT_EQ(bite->ResItem, 3);  // POWER-RESITEM: replaced the header's 17
  EXPECT_EQ(bite->ResItem2, 4);
  EXPECT_EQ(bite->FX[0], 6);
  EXPECT_EQ(bite->FX[1], 7);
  EXPECT_EQ(bite->CheckLOS, 1);
  // POWER-IDRANGE: 9 5 has its low end above its high end. The low end is brought down to 5; the
  // two are not swapped, which would give 5 and 9.
  EXPECT_EQ(bite->IDLow, 5);
  EXPECT_EQ(bite->IDHigh, 5);
  // The number before the semicolon is the count of ranges that follow. They are stored as flat
  // low and high pairs, and the single ID 12 becomes the pair 12, 12.
  ASSERT_EQ(bite->IDRangeCount, 2);
  const uint16_t* pairs = bite->GetIDRangePairs();
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs[0], 5);
  EXPECT_EQ(pairs[1], 9);
  EXPECT_EQ(pairs[2], 12);
  EXPECT_EQ(pairs[3], 12);
  // Save is kept in eight bits, so 258 is stored as 2.
  EXPECT_EQ(bite->Save, 2);
  EXPECT_EQ(bite->Damage[1], 6);
  // POWER-RID: 5 was set first, then creature 2's POWER-RID: 55 changed the same power, because
  // creature 2 has no power of its own.
  EXPECT_EQ(bite->RID, 55);
  EXPECT_EQ(bite->RangeFX, 8);
  EXPECT_EQ(bite->RIFX[1], 10);
  EXPECT_EQ(Get<CGCreatureDef>(2)->Power, nullptr);

  const CGPower* theft = Get<CGCreatureDef>(3)->Power;
  ASSERT_NE(theft, nullptr);
  // A power without a quoted name has a null name, whereas a creature or item header in the same
  // state gets an empty one.
  EXPECT_EQ(theft->Name, nullptr);
  EXPECT_EQ(theft->PowerType, 3);
  // Three ranges were announced but one was given, so the count is corrected to what was read.
  EXPECT_EQ(theft->IDRangeCount, 1);

  // A count beyond 65535 is refused; a range whose low ID is 0 ends the list.
  const CGPower* script = Get<CGCreatureDef>(4)->Power;
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->Name, nullptr);
  EXPECT_EQ(script->PowerType, 13);
  // Both lines leave nothing behind: 70000 is refused as a count, and in the second line the ID 0
  // comes first, so 4-5 is not read.
  EXPECT_EQ(script->IDRangeCount, 0);
  EXPECT_EQ(script->IDRanges, nullptr);
}

// The current power is a pointer into a creature. When that creature is replaced or refused, the
// pointer must be dropped, or the next POWER- key would write to freed memory.
TEST_F(ObjDefsFile, AReplacedDefinitionIsFreedAndItsPowerNoLongerCurrent) {
  // The second C: 1 frees the first one and its power, so POWER-SAVE: and POWER-FX: find no power.
  // Creature 9 lies beyond the list of 2 and is freed with its power before POWER-RID: is read.
  ASSERT_EQ(Load('C', std::string("CLIST: 2\n") + "C: 1 " + kCreatureLine + "\nPOWER: \"Old\" STUN 5 1 1 0 0 0\n" +
                          "C: 1 \"Rat II\" 10 1 LAND HOSTILE 4 10 2 1 3 0 5 0\nPOWER-SAVE: 4\nPOWER-FX: 1 2\n" +
                          // a refused definition with a power, then a key of that power after it is gone
                          "C: 9 " + kCreatureLine + "\nPOWER: \"Gone\" STUN 5 1 1 0 0 0\nC: 2 " + kCreatureLine +
                          "\nPOWER-RID: 3\nEND\n"),
            1);
  EXPECT_STREQ(Get<CGCreatureDef>(1)->Name, "Rat II");
  // The replacement does not inherit the old power, and the keys below it don't create one.
  EXPECT_EQ(Get<CGCreatureDef>(1)->Power, nullptr);
  EXPECT_EQ(Get<CGCreatureDef>(2)->Power, nullptr);
}

// One text to place between the CLIST: line and the first creature, with the value the load should
// return.
struct AbandonCase {
  const char* body;
  int result;
};

// Some keys need a current creature or power and give up the whole section without one, so that
// even the valid creature after them is lost. Others are passed over.
TEST_F(ObjDefsFile, KeysThatAbandonTheCreatureSection) {
  const std::string creature = std::string("C: 1 ") + kCreatureLine + "\n";
  const AbandonCase cases[] = {
      {"EPOWER: 3\n", 0},
      {"RESISTANCE: 3\n", 0},
      {"TYPE: 1 2\n", 0},
      {"PLEVEL: 2\n", 0},
      {"MOVEEFFECT\n", 0},
      {"BOARDTILE\n", 0},
      {"POWER-SAVE: 2\n", 0},
      {"POWER-CHECKLOS\n", 0},
      {"POWER-DAMAGE: 1 2 3\n", 0},
      {"POWER-RESITEM: 1\n", 0},
      {"POWER-RID: 1\n", 0},
      {"POWER-FX: 1 2\n", 0},
      {"POWER-RANGEFX: 1\n", 0},
      {"POWER-RIFX: 1 2\n", 0},
      // other keys before any creature are passed over
      {"LOOK: \"x\"\nRANGE: 2\nPOWER-IDRANGE: 1 2\nPOWER-IDRANGES: 1; 4\n", 1},
  };
  for (const AbandonCase& c : cases) {
    // The body is added to the failure message because the loop would otherwise not tell which key
    // failed.
    EXPECT_EQ(Load('C', std::string("CLIST: 1\n") + c.body + creature + "END\n"), c.result) << c.body;
    FreeAll();
  }
  // With a creature present, a key that lacks its value also ends the load with 0. The next case
  // shows that blanks after the colon count as no value.
  EXPECT_EQ(Load('C', "CLIST: 1\n" + creature + "TYPE:\nEND\n"), 0);
  FreeAll();
  EXPECT_EQ(Load('C', "CLIST: 1\n" + creature + "PLEVEL:   \nEND\n"), 0);
  FreeAll();
  // The same two keys work once they follow a creature and carry a value, and TYPE: accepts one
  // number where it could take two.
  ASSERT_EQ(Load('C', "CLIST: 1\n" + creature + "PLEVEL: 4\nTYPE: 7\nEND\n"), 1);
  EXPECT_EQ(Get<CGCreatureDef>(1)->PLevel, 4);
  EXPECT_EQ(Get<CGCreatureDef>(1)->CType[0], 7);
}

// Covers how weights are read, which keys alter the item's type or flags, and which ones replace a
// value set by an earlier key.
TEST_F(ObjDefsFile, ItemHeadersWeightsAndTypeChangingKeys) {
  ASSERT_EQ(Load('I',
                 "ILIST: 8\n"
                 "I: 1 \"Sword\" 30 WEAPON 3\nWEAPON: 1 8 0 1 0 2\n2H\nSHIELD: 4\n"
                 "I: 2 \"Feather\" 31 TOOL 250m\n"
                 "I: 3 \"Arrow\" 32 WEAPON 1x\nWEAPON: 1 6 0 0 0 0\nAMMO: 2\n"
                 "I: 4 \"Scroll\" 33 TOOL 0\nSPELL: DAMAGE 1 2 3 4 5 6\nSPM: 7 8 9 -PURE\nSPPOWER: 12\n"
                 "I: 5 \"Chest\" 34 ICONTAINER 20\nGET: 1\nCAPACITY: -5\n"
                 "I: 6 \"Ring\" 35 11 0\nPOWER: 3\nSPPOWER: 9\nCORE\nNODARK\nHIDDEN\nCOVERUSE\nARMOR: 2\n"
                 "  SECURITY: SAFE\nTYPE: 4\nBPARAM: 5\nMAX: 20\nUSECHARGES: 258\nCHARGES: 7\nTREASURE: 8\n"
                 "EFFECT: 9\nISOUND: 1 2\nIMESSAGE: \"It glows.\"\nREFID: 3\nISCRIPT: 4\nGSCRIPT: 5\nNDMULT: 50\n"
                 "RANGEFX: 6\nAMMOTYPE: 7\nVTILE: 8\nGET: 0\nLOOK: \"A ring.\"\n"
                 "I: 7 \"Boat\" 36 VEHICLE 99999999\nVEHICLE: 4\n"
                 "I: 8 \"Sack\" 37 CONTAINER 1\nGET: 1\nEND\n"),
            1);
  const CGItemDef* sword = Get<CGItemDef>(1);
  // Weights are stored in thousandths of the unit in the file: 3 becomes 3000, 250m becomes 250,
  // and the unknown suffix in 1x is ignored, giving 1000.
  EXPECT_EQ(sword->Weight, 3000u);
  EXPECT_EQ(sword->Type, 8);  // the shield key made it a shield
  EXPECT_EQ(sword->ArmorValue, 4);
  // 0x08 marks an item that can be taken and is set unless GET: clears it, 0x02 comes from WEAPON:
  // and 0x10 from 2H. Turning into a shield leaves all three in place.
  EXPECT_EQ(sword->IFlags, 0x08 | 0x02 | 0x10);
  EXPECT_EQ(sword->WeaponValues[1], 8);
  EXPECT_EQ(sword->WeaponValue6, 2);
  EXPECT_EQ(Get<CGItemDef>(2)->Weight, 250u);
  const CGItemDef* arrow = Get<CGItemDef>(3);
  EXPECT_EQ(arrow->Weight, 1000u);
  EXPECT_EQ(arrow->Type, 9);
  // AMMO: takes back the weapon flag that the WEAPON: line had set and changes the type to 9.
  EXPECT_EQ(arrow->IFlags & 0x02, 0);
  EXPECT_EQ(arrow->AmmoType, 2);
  const CGItemDef* scroll = Get<CGItemDef>(4);
  // SPELL: turns the TOOL from the header into type 10 and creates the spell that the SPM: line
  // then fills.
  EXPECT_EQ(scroll->Type, 10);
  ASSERT_NE(scroll->Spell, nullptr);
  EXPECT_EQ(scroll->Spell->SpellKind, 7);
  EXPECT_EQ(scroll->Spell->SValue1, 1);
  EXPECT_EQ(scroll->Spell->SValue5, 5);
  EXPECT_EQ(scroll->Spell->SPM[2], 9);
  EXPECT_EQ(scroll->Spell->Pure, 1);
  EXPECT_EQ(scroll->PowerID, 12);
  const CGItemDef* chest = Get<CGItemDef>(5);
  // GET: 1 is overruled for an ICONTAINER and reported, so the flag stays off. The ordinary
  // CONTAINER in item 8 keeps it.
  EXPECT_EQ(chest->IFlags & 0x08, 0);
  EXPECT_EQ(chest->Capacity, -5);
  const CGItemDef* ring = Get<CGItemDef>(6);
  EXPECT_EQ(ring->Type, 11);
  // SPPOWER: replaces the 3 from POWER:. It writes to the ring although the ring has no spell,
  // since the scroll's spell is enough for the key to be accepted.
  EXPECT_EQ(ring->PowerID, 9);  // a spell was made earlier in the section
  // GET: 0 removed 0x08, which the sword and the sack have.
  EXPECT_EQ(ring->IFlags, 0x01 | 0x04 | 0x20 | 0x80);
  EXPECT_EQ(ring->IFlags2, 1);
  // The word SAFE is stored as the number 101.
  EXPECT_EQ(ring->Security, 101);
  // TYPE: fills IType, while Type above still holds the 11 from the header.
  EXPECT_EQ(ring->IType, 4);
  EXPECT_EQ(ring->BParam, 5);
  EXPECT_EQ(ring->Max, 20u);
  // Use charges are kept in eight bits, so 258 is stored as 2.
  EXPECT_EQ(ring->UseCharges, 2);
  EXPECT_EQ(ring->Charges, 7);
  EXPECT_EQ(ring->ITreasure, 8);
  EXPECT_EQ(ring->IEffect, 9);
  EXPECT_EQ(ring->ISound[1], 2);
  EXPECT_STREQ(ring->IMessage, "It glows.");
  EXPECT_EQ(ring->RefID, 3);
  EXPECT_EQ(ring->IScript, 4);
  EXPECT_EQ(ring->GScript, 5);
  EXPECT_EQ(ring->NDMult, 50);
  EXPECT_EQ(ring->IRangeFX, 6);
  EXPECT_EQ(ring->AmmoType, 7);
  EXPECT_EQ(ring->VTile, 8);
  EXPECT_STREQ(ring->Look, "A ring.");
  EXPECT_EQ(ring->Spell, nullptr);
  const CGItemDef* boat = Get<CGItemDef>(7);
  // 99999999 times 1000 is far above 4294967295, the largest 32-bit value, so the weight stops at
  // that limit.
  EXPECT_EQ(boat->Weight, UINT32_MAX);  // saturated, not wrapped
  // VEHICLE: stores its number in RefID, the same field that REFID: sets for other items.
  EXPECT_EQ(boat->RefID, 4);
  // Without a MAX: key the value is 1.
  EXPECT_EQ(boat->Max, 1u);
  EXPECT_EQ(Get<CGItemDef>(8)->IFlags & 0x08, 0x08);
  const std::vector<std::string> expected = {
      "ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting"};
  EXPECT_EQ(PrintedLines(), expected);
}

// The first RES: line of an item wins: the amulet keeps group 4 and chance 50, and the later 9 and
// 10 are dropped. The unknown word FOO is skipped without losing REPITEM after it.
TEST_F(ObjDefsFile, ItemResistanceIsTakenOnce) {
  ASSERT_EQ(Load('I',
                 "ILIST: 2\nI: 1 \"Amulet\" 30 TOOL 1\nRES: G4 CHANCE 50 FOO REPITEM 7\nRES: 9 CHANCE 10\n"
                 "I: 2 \"Charm\" 30 TOOL 1\nRES: 3 UCHARGES 258\nEND\n"),
            1);
  const CGItemDef* amulet = Get<CGItemDef>(1);
  ASSERT_NE(amulet->Res, nullptr);
  EXPECT_EQ(amulet->IFlags & 0x40, 0x40);
  // The G before the number marks a group ID. The charm's plain 3 leaves the flags at 0.
  EXPECT_EQ(amulet->Res->Flags, ItemResDef::kGroup);
  EXPECT_EQ(amulet->Res->ResID, 4);
  EXPECT_EQ(amulet->Res->Chance, 50);
  EXPECT_EQ(amulet->Res->RepairItem, 7);
  const CGItemDef* charm = Get<CGItemDef>(2);
  ASSERT_NE(charm->Res, nullptr);
  EXPECT_EQ(charm->Res->Flags, 0);
  EXPECT_EQ(charm->Res->ResID, 3);
  // No CHANCE was given, so it is 100.
  EXPECT_EQ(charm->Res->Chance, 100);
  // Charges are kept in eight bits, so 258 is stored as 2.
  EXPECT_EQ(charm->Res->Charges, 2);
}

// OFFER: and GIVE: lines share a start of kind, result and amount but continue differently, and a
// later OFFERONCE: acts on the offer made last.
TEST_F(ObjDefsFile, NPCSection) {
  ASSERT_EQ(Load('N',
                 "NLIST: 3\n"
                 "N: 1 \"Old Tom\" MERCHANT 4 \"Welcome, traveller!\"\nLOOK: \"Bent and grey.\"\n"
                 "OFFER: ITEM 5 2 100 30 7 \"Thanks!\" <NULL>\nOFFERONCE: 9\n"
                 "GIVE: FLAG 3 1 8 2 \"Take this.\" \"Not now.\"\nCCONV: 12\nANCHOR: 2\n"
                 "NOCHECKREP\nCOMBATTALK\nNOCOMBAT\nHIDENAME\nNOSETMET\n"
                 "N: 2 \"<NULL>\" 3 0 \"<NULL>\"\nOFFERONCE: 4\nEND\n"),
            1);
  const CGNPCDef* tom = Get<CGNPCDef>(1);
  EXPECT_STREQ(tom->Name, "Old Tom");
  EXPECT_EQ(tom->AIMode, 12);
  EXPECT_EQ(tom->Store, 4);
  EXPECT_STREQ(tom->SConv, "Welcome, traveller!");
  EXPECT_STREQ(tom->Look, "Bent and grey.");
  ASSERT_NE(tom->Offer, nullptr);
  EXPECT_EQ(tom->Offer->Kind, 1);
  EXPECT_EQ(tom->Offer->ResultID, 5);
  EXPECT_EQ(tom->Offer->Amount, 2);
  // After the amount an OFFER: line holds minimum gold, chance and needed flag: 100, 30 and 7.
  EXPECT_EQ(tom->Offer->MinGold, 100);
  EXPECT_EQ(tom->Offer->Chance, 30);
  EXPECT_EQ(tom->Offer->NeedFlag, 7);
  EXPECT_STREQ(tom->Offer->SuccessText, "Thanks!");
  // <NULL> gives a null text with or without quotes around it, as the second NPC's name and
  // greeting show.
  EXPECT_EQ(tom->Offer->FailText, nullptr);
  // Tom's own OFFERONCE: 9 was overwritten by the 4 that stands under the second NPC, who has no
  // offer.
  EXPECT_EQ(tom->Offer->OnceFlag, 4);  // the offer stays current for the next NPC's key
  ASSERT_NE(tom->Give, nullptr);
  EXPECT_EQ(tom->Give->Kind, 4);
  EXPECT_EQ(tom->Give->ResultID, 3);
  EXPECT_EQ(tom->Give->Amount, 1);
  // A GIVE: line carries its once flag itself, so 8 and 2 are the once flag and the needed flag.
  EXPECT_EQ(tom->Give->OnceFlag, 8);
  EXPECT_EQ(tom->Give->NeedFlag, 2);
  EXPECT_STREQ(tom->Give->FailText, "Not now.");
  EXPECT_EQ(tom->CConv, 12);
  EXPECT_EQ(tom->Anchor, 2);
  // Five bare keys set one bit each, which together make 0x1F.
  EXPECT_EQ(tom->NPCFlags, 0x1F);
  const CGNPCDef* nameless = Get<CGNPCDef>(2);
  ASSERT_NE(nameless, nullptr);
  EXPECT_EQ(nameless->Name, nullptr);
  EXPECT_EQ(nameless->SConv, nullptr);
  EXPECT_EQ(nameless->AIMode, 3);
}

// ENTER appears twice with different meanings: as a word in the header it is the location type 2,
// and on its own line it is a flag.
TEST_F(ObjDefsFile, LocationSection) {
  ASSERT_EQ(Load('L',
                 "LLIST: 2\nL: 2 \"Stairs\" 40 UPDOWN ENTER 300\nENTER\nLOOK: \"Steps.\"\nVTILE: 3\n"
                 "LSOUND: 4 5\nLFX: 6 7\nBMESSAGE: \"Before\"\nAMESSAGE: \"After\"\nVEHICLES\nWAIT: 9\n"
                 "CBUFFERING\nNOBASETILE\nAMESSAGEDARK\nEND\n"),
            1);
  const CGLocationDef* stairs = Get<CGLocationDef>(2);
  EXPECT_STREQ(stairs->Name, "Stairs");
  EXPECT_EQ(stairs->Tile, 40);
  EXPECT_EQ(stairs->Type, 5);
  EXPECT_EQ(stairs->LocType, 2);
  // The trigger mark is kept in eight bits, so 300 is stored as 44.
  EXPECT_EQ(stairs->TriggerMark, 300 & 0xFF);
  // Four of the five bare keys are bits here. CBUFFERING has a field of its own, checked below.
  EXPECT_EQ(stairs->LocFlags, 0x0F);
  EXPECT_STREQ(stairs->Look, "Steps.");
  EXPECT_EQ(stairs->VTile, 3);
  EXPECT_EQ(stairs->LSound[1], 5);
  EXPECT_EQ(stairs->LFX[0], 6);
  EXPECT_STREQ(stairs->BMessage, "Before");
  EXPECT_STREQ(stairs->AMessage, "After");
  EXPECT_EQ(stairs->Wait, 9);
  EXPECT_EQ(stairs->CBuffering, 1);
}

// A vehicle can hold cargo or be carried as an item, but not both. Whichever of CARGOCAP: and
// ITEMDEF: comes first is kept, and the other is refused with a message.
TEST_F(ObjDefsFile, VehicleSectionAndItsCargoConflicts) {
  ASSERT_EQ(Load('V',
                 "VLIST: 2\nV: 1 \"Raft\" 50 2 WATER 1.5 7\nLOOK: \"Logs.\"\nVTILE: 2\nVLTERRAIN: 3\n"
                 "VSOUND: 4 5\nITEMS: 6 7 8\nHP: 20\nAC: -3\nWIND: 1\nTYPE: 2\nCARGOCAP: 100\nITEMDEF: 9\n"
                 "V: 2 \"Skiff\" 51 2 6 1 0\nITEMDEF: 9\nCARGOCAP: 50\nEND\n"),
            1);
  const CGVehicleDef* raft = Get<CGVehicleDef>(1);
  EXPECT_STREQ(raft->Name, "Raft");
  EXPECT_EQ(raft->Tile, 50);
  EXPECT_EQ(raft->Type, 2);
  // WATER in the header is stored as 6, the number that the second vehicle writes directly.
  EXPECT_EQ(raft->TCap, 6);
  EXPECT_FLOAT_EQ(raft->RateMult, 1.5f);
  EXPECT_EQ(raft->VValue, 7);
  EXPECT_STREQ(raft->Look, "Logs.");
  EXPECT_EQ(raft->VLTerrain, 3);
  EXPECT_EQ(raft->VSound[1], 5);
  EXPECT_EQ(raft->Items[2], 8);
  EXPECT_EQ(raft->HP, 20);
  EXPECT_EQ(raft->AC, -3);
  EXPECT_EQ(raft->Wind, 1);
  EXPECT_EQ(raft->VType, 2);
  EXPECT_EQ(raft->CargoCap, 100);
  // CARGOCAP: 100 came first, so ITEMDEF: 9 was refused and the field keeps its 0.
  EXPECT_EQ(raft->ItemDef, 0);
  const CGVehicleDef* skiff = Get<CGVehicleDef>(2);
  EXPECT_EQ(skiff->ItemDef, 9);
  EXPECT_EQ(skiff->CargoCap, 0);
  // A vehicle without an AC: key has -1, not 0.
  EXPECT_EQ(skiff->AC, -1);
  const std::vector<std::string> expected = {"ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable",
                                             "ERROR (LoadCreateDefs): A portable vehicle may not hold cargo"};
  EXPECT_EQ(PrintedLines(), expected);
}

// Each load searches the file for its own section, so their order is free. Text before a section
// and commented-out lines must not be taken for content.
TEST_F(ObjDefsFile, SectionsInAnyOrderCommentsAndAMissingEnd) {
  dir_.Write("objdefs.dat",
             "QUORVELDAN1987 DATA V1\n"
             "# the items come first\n"
             "ILIST: 1\nI: 1 \"Apple\" 60 FOOD 1\n/* LOOK: \"hidden\"\n*/\n#LOOK: \"no\"\nLOOK: \"Red.\"\nEND\n"
             "/*\nCLIST: 9\n*/\n"
             "CLIST: 2\nC: 1 \"Rat\" 10 1 LAND HOSTILE 4 10 2 1 3 0 5 0\n"
             // no END: the vehicle section's own keys are passed over, but LOOK: is a creature key too
             "VLIST: 1\nV: 1 \"Cart\" 52 1 LAND 1 0\nLOOK: \"Wooden.\"\nHP: 5\nEND\n"
             "LLIST: 1\nL: 1 \"Door\" 41 NORMAL NORMAL 0\n");
  ASSERT_EQ(LoadKind('C'), 1);
  // The CLIST: 9 inside the block comment is not seen, so the size comes from the real CLIST: 2.
  EXPECT_EQ(List()->GetSize(), 2);
  // Without END the creature section runs on into the vehicles, and the cart's LOOK: lands on the
  // rat, the last creature read.
  EXPECT_STREQ(Get<CGCreatureDef>(1)->Look, "Wooden.");
  ASSERT_EQ(LoadKind('I'), 1);
  EXPECT_STREQ(Get<CGItemDef>(1)->Look, "Red.");
  // The vehicle section is still found on its own, although the creature load had read through it.
  ASSERT_EQ(LoadKind('V'), 1);
  EXPECT_EQ(Get<CGVehicleDef>(1)->HP, 5);
  ASSERT_EQ(LoadKind('L'), 1);  // ends at the end of the file
  EXPECT_STREQ(Get<CGLocationDef>(1)->Name, "Door");
  // A file that lacks the section returns 0 without a message, unlike a missing file, which warns.
  EXPECT_EQ(LoadKind('N'), 0);  // no section
  EXPECT_TRUE(PrintedLines().empty());
}

// The count has to be a number from 0 to 65535. Zero is accepted and gives an empty list, in which
// any ID is then out of range.
TEST_F(ObjDefsFile, ListCountsOutsideSixteenBitsAreRefused) {
  EXPECT_EQ(Load('C', "CLIST: 70000\nEND\n"), 0);
  EXPECT_EQ(Load('C', "CLIST: -1\nEND\n"), 0);
  EXPECT_EQ(Load('C', "CLIST: many\nEND\n"), 0);
  ASSERT_EQ(Load('C', "CLIST: 0\nC: 1 \"Rat\" 10 1 LAND HOSTILE 4 10 2 1 3 0 5 0\nEND\n"), 1);
  EXPECT_EQ(List()->GetSize(), 0);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (LoadCreateDefs): Could not load creature def 1"});
}

// A quoted text holds up to 511 characters and the rest is dropped. The parser still goes on
// behind the closing quote, or the tile and weight after the long name would be misread.
TEST_F(ObjDefsFile, LongTextsAreCutAndQuotesEndAtTheLineEnd) {
  const std::string longName(600, 'n');
  ASSERT_EQ(Load('I', "ILIST: 2\nI: 1 \"" + longName +
                          "\" 30 TOOL 1\nLOOK: \"no closing quote\n"
                          "I: 2 \"Two\" 30 TOOL 1\nEND\n"),
            1);
  EXPECT_EQ(std::string(Get<CGItemDef>(1)->Name), std::string(511, 'n'));
  // A missing closing quote ends the text at the line break, so the header of item 2 is not
  // swallowed.
  EXPECT_STREQ(Get<CGItemDef>(1)->Look, "no closing quote");
  EXPECT_STREQ(Get<CGItemDef>(2)->Name, "Two");
}

TEST(ObjDefsFileMissing, EachKindWarnsOnce) {
  ScenarioDir dir;
  ClearPrintedLines();
  for (char kind : std::string("CNLVI")) {
    // A made-up non-null pointer, which is compared but not followed. If a failed load stored
    // anything, even null, the check below would notice.
    CVPList* list = reinterpret_cast<CVPList*>(1);
    EXPECT_EQ(LoadCreateDefs(&list, kind, 1), 0);
    EXPECT_EQ(list, reinterpret_cast<CVPList*>(1));  // nothing stored
  }
  const std::vector<std::string> expected = {"WARNING (loading defs C): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs N): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs L): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs V): Could not open file: DATA1\\objdefs.dat",
                                             "WARNING (loading defs I): Could not open file: DATA1\\objdefs.dat"};
  EXPECT_EQ(PrintedLines(), expected);
}

// A definitions file above the size of any text file is refused before it is
// read: the usual warning, after the reason.
TEST(ObjDefsFileMissing, AFileAboveTheTextLimitWarnsWithTheReason) {
  ScenarioDir dir;
  dir.Write("objdefs.dat", "CLIST: 0\n");
  // Growing the file by its size alone takes it one byte over the limit. Its first line stays a
  // valid section, so the size is the sole reason for a refusal.
  std::filesystem::resize_file(dir.Root() + "/DATA1/objdefs.dat", win::kMaxTextFileBytes + 1);
  ClearPrintedLines();
  CVPList* list = nullptr;
  EXPECT_EQ(LoadCreateDefs(&list, 'C', 1), 0);
  EXPECT_EQ(list, nullptr);
  // The reader names the cause first, then the loader adds the same warning as for a missing file.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR: File too large (over 64 MB): DATA1\\objdefs.dat",
                                                      "WARNING (loading defs C): Could not open file: DATA1\\objdefs.dat"}));
}

}  // namespace
