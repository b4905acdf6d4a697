// The PC file: a full character written and read back byte for byte, the
// reader's cases, and the making of the game's character from it.
#include "data/characters/pc_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_array.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "support/host_runner.h"
#include "support/scenario_dir.h"
#include "world/game.h"

namespace {

// Covers the PC file in both directions. FillCharacter and kFullFile are two forms of one
// character: SavePC must turn the first into the second, and LoadPC followed by another SavePC
// must give the same bytes again, so a change to one has to be made in the other. The reader's
// cases feed handwritten texts through Load, and the last tests let CGame make its active
// character from such a file or without one. Printed searches the message lines, which pile up
// until cleared, so tests clear them before the call they check.
bool Printed(const std::string& text) {
  for (const std::string& line : PrintedLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The item is made with new and handed to a list or container by the callers below.
CGItem* Item(uint16_t id, uint16_t def, int32_t quantity) {
  auto* item = new CGItem;
  item->ObjID = id;
  item->DefID = def;
  item->Quantity = quantity;
  return item;
}

// A null name leaves VName as constructed; the raft in the inventory uses that, and the file then
// has no VNAME: line for it.
CGVehicle* Vehicle(uint16_t id, uint16_t def, int16_t x, int16_t y, uint16_t hp, const char* name) {
  auto* vehicle = new CGVehicle;
  vehicle->ObjID = id;
  vehicle->DefID = def;
  vehicle->X = x;
  vehicle->Y = y;
  vehicle->CurHP = hp;
  if (name) SetOwnedString(&vehicle->VName, name);
  return vehicle;
}

// A character with something in every section and compound line.
void FillCharacter(CPCObject& pc) {
  // Init has to come first, since the lines below write through the Creature, its Def and the
  // Inventory without checking them. A failed assertion leaves this function but not the test that
  // called it.
  ASSERT_EQ(pc.Init(), 1);
  CGCreature* c = pc.Creature;
  CGCreatureDef* d = c->Def;
  SetOwnedString(&d->Name, "Sir Alric of Vale");
  d->Tile = 12;
  d->TCap = 5;
  pc.BaseTile = 11;
  // A terrain may stand as a plain number: 1001 is written as it is in BDEF: 11 1001, while the
  // reader also takes words such as WATER.
  pc.BaseMoveTerrain = 1001;
  pc.MapID = 3;
  c->X = 4;
  c->Y = 5;
  c->ObjFacing = 1;
  pc.ClassID = 2, pc.RaceID = 1, pc.GenderID = 1;
  pc.Level = 3, pc.XP = 1200;
  const int16_t attributes[6] = {14, 12, 13, 9, 10, -1};
  std::memcpy(pc.Attributes, attributes, sizeof attributes);
  pc.BaseAC = 10, pc.BaseAB = 2, pc.BaseDiceCount = 1, pc.BaseDiceSides = 6, pc.BaseDDB = -1;
  d->AC = 12, d->AB = 3, d->Damage[0] = 1, d->Damage[1] = 8, d->Damage[2] = 1;
  d->Range = 2, d->AttackDelay = 1;
  d->Saves[0] = 4, d->Saves[1] = 5, d->Saves[2] = 6;
  c->CurHP = 18, d->HP = 20;
  pc.SP = 4, pc.SPMax = 10;
  // Cond4 must not be 0 here, or the writer would leave out SLEEP: and SLEEPEX.
  c->Cond1 = 0, c->Cond2 = 1, c->Cond3 = 2, c->Cond4 = 3;
  c->Poison = 3, c->Sleep[0] = 5, c->Sleep[1] = 9;
  pc.PCFlags = kPCSleepEx;
  pc.Weapon = 1, pc.Armor = 2, pc.ReadySpell = 7, pc.Shield = 3, pc.Ammo = 4;
  pc.Weight = 1500, pc.MaxWeight = 20000;
  pc.Morale = 40;
  pc.MoraleCategories = new CFixedArray;
  // Init hands back the storage for the two values, which are then filled in directly. The file
  // has the count in front of them: MORALE: 40 2 30 10.
  auto* categories = static_cast<int16_t*>(pc.MoraleCategories->Init(2, sizeof(int16_t)));
  categories[0] = 30, categories[1] = 10;
  pc.PointCMs = new CPointCounterModList;
  CPointCounterMod* m = pc.PointCMs->AddAfter(nullptr);
  // Type 3 is written as MT AB and type 1 as MT ALL. The second entry sets no group, so its text
  // has no GR part.
  m->Type = 3, m->GroupID = 3, m->Points = 5, m->UseMax = 2;
  m = pc.PointCMs->AddAfter(m);
  m->Type = 1, m->Points = -4, m->UseMax = 1;
  pc.FlagList = new CBList;
  // The list has 20 places, but the file names just the two that were set: FLAGS: 20; 3 1; 17 200.
  pc.FlagList->Init(20);
  pc.FlagList->Set(3, 1);
  pc.FlagList->Set(17, 200);
  pc.VehicleAC = 4;
  pc.WeaponAmmoType = 2, pc.AmmoType = 2;
  pc.Resistances = new CPCResList;
  CPCResEntry* pool = pc.Resistances->AddHead();
  pool->Kind = kResPointPool, pool->ID = 1, pool->RepItem = 9, pool->Points = 20;
  CPCResEntry* def = pc.Resistances->AddAfter(pool);
  // The link to the pool is a pointer in memory and a position in the file: the pool is the first
  // entry, so it is written as REF 1.
  def->Kind = kResPointDef, def->ResID = 5, def->Chance = 50, def->RepItem = 9, def->Points = 2, def->Pool = pool;
  CPCResEntry* item = pc.Resistances->AddAfter(def);
  item->Kind = kResItem, item->ResID = 7, item->Chance = 100, item->ID = 3, item->RepItem = 8, item->Points = 4;
  c->DefID = 2;
  pc.PCID = 4;
  pc.Vehicle = Vehicle(1, 6, 4, 5, 30, "Sea Wolf");
  pc.Vehicle->Ammo = 2;
  pc.Vehicle->Cargo = new CIContainer;
  pc.Vehicle->Cargo->Create();
  pc.Vehicle->Cargo->Weight = 500;
  CVPLinkedList* cargo = pc.Vehicle->Cargo->Contents;
  // Charges cannot go into the id, definition and quantity of an entry. The writer ends the line
  // after such an item, adds CHARGES: 3, and continues the list with INVEX:.
  CGItem* charged = Item(1, 2, 5);
  charged->CurCharges = 3;
  // The text follows the order of the linked list. This puts the first item at the head, and the
  // later ones are added behind the tail.
  cargo->AddPos(charged, nullptr);
  CGItem* boat = Item(2, 9, 1);
  // A vehicle carried as an item is written as V: and VNAME: lines directly below that item, so
  // the reader can tell it from the vehicle that holds the cargo.
  boat->SetContents(15, Vehicle(0, 7, -1, -1, 10, "Dinghy"));
  cargo->AddPos(boat, cargo->GetTail());
  CGItem* checked = Item(3, 4, 2);
  checked->ItemFlags = CGItem::kSecCheck;
  cargo->AddPos(checked, cargo->GetTail());
  cargo->AddPos(Item(4, 4, 1), cargo->GetTail());
  pc.Spells = new CWordArray;
  pc.Spells->Add(10);
  pc.Spells->Add(11);
  pc.Spells->Add(12);
  pc.Inventory->Items = new CVPList;
  // Places in this list match the item IDs. The gaps at 3 and 7 are there to show that empty
  // places are left out of the file.
  pc.Inventory->Items->Init(12);
  pc.Inventory->Items->Set(1, Item(1, 1, 50));
  pc.Inventory->Items->Set(2, Item(2, 2, 120));
  pc.Inventory->Items->Set(4, Item(4, 4, 0));  // no longer held: not written
  CGItem* torch = Item(5, 5, 3);
  torch->CurCharges = 2;
  pc.Inventory->Items->Set(5, torch);
  // Nothing follows item 6, so the raft shares its INVEX: line; the raft's own V: line then closes
  // that line, and item 9 needs a new one.
  pc.Inventory->Items->Set(6, Item(6, 6, 1));
  CGItem* raft = Item(8, 8, 1);
  raft->SetContents(15, Vehicle(0, 3, -1, -1, 12, nullptr));
  pc.Inventory->Items->Set(8, raft);
  pc.Inventory->Items->Set(9, Item(9, 9, 7));
}

// The text is compared byte for byte, down to the blank that ends the SPELLS: line. END closes the
// cargo, so VNAME: before it names the dinghy and VNAME: after it names the character's own
// vehicle.
const char kFullFile[] =
    "QUORVELDAN1987 DATA V1\n"
    "\n"
    "!GENERAL\n"
    "BDEF: 11 1001\n"
    "DEF: 12 5\n"
    "POS: 3 4 5 1\n"
    "SCENID: Vale\n"
    "\n"
    "!CHARACTER\n"
    "NAME: Sir Alric of Vale\n"
    "TYPE: 2 1 1\n"
    "LVLXP: 3 1200\n"
    "ATTRIB: 14 12 13 9 10 -1\n"
    "BCSTATS: 10 2 1 6 -1\n"
    "CSTATS: 12 3 1 8 1\n"
    "RANGE: 2\n"
    "ATTACKDELAY: 1\n"
    "SAVES: 4 5 6\n"
    "HP: 18 20\n"
    "SP: 4 10\n"
    "CONDITION: 0 1 2 3\n"
    "POISON: 3\n"
    "SLEEP: 5 9\n"
    "SLEEPEX\n"
    "EQUIPMENT: 1 2 7\n"
    "SHIELD: 3\n"
    "AMMO: 4\n"
    "INVWEIGHT: 1500 20000\n"
    "MORALE: 40 2 30 10\n"
    "POINTCM: MT AB GR 3 PTS 5 UM 2; MT ALL PTS -4 UM 1\n"
    "FLAGS: 20; 3 1; 17 200\n"
    "VAC: 4\n"
    "AMMORQ: 2 2\n"
    "RESIST: PPOOL UC 1 TR 9 PT 20; PDEF RI 5 CH 50 TR 9 UPT 2 REF 1; ITEM RI 7 CH 100 I 3 REP 8 CRG 4\n"
    "CDEF: 2\n"
    "ID: 4\n"
    "V: 1 6 4 5 30\n"
    "INV: 500; 1 2 5\n"
    "CHARGES: 3\n"
    "INVEX: 2 9 1\n"
    "V: 0 7 -1 -1 10\n"
    "VNAME: \"Dinghy\"\n"
    "INVEX: 3 4 2\n"
    "SECCHECK\n"
    "INVEX: 4 4 1\n"
    "END\n"
    "VAMMO: 2\n"
    "VNAME: \"Sea Wolf\"\n"
    "SPELLS: 3 10 11 12 \n"
    "\n"
    "!INVENTORY\n"
    "INV: 12; 1 1 50; 2 2 120; 5 5 3\n"
    "CHARGES: 2\n"
    "INVEX: 6 6 1; 8 8 1\n"
    "V: 0 3 -1 -1 12\n"
    "INVEX: 9 9 7\n";

class PCFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPrintedLines(); }
  // Writes the text as DATA1/pc.dat and loads it into a fresh character.
  int Load(const std::string& text, CPCObject& pc, PCLoadInfo* info = nullptr) {
    dir.Write("pc.dat", text);
    // The character must be fresh from Init, as several cases check that a field still has the
    // value it started with.
    EXPECT_EQ(pc.Init(), 1);
    return LoadPC(&pc, "DATA1\\pc.dat", info);
  }
  std::string Read(const char* name) { return testsupport::ReadFile(dir.Root() + "/DATA1/" + name); }
  testsupport::ScenarioDir dir;
};

TEST_F(PCFileTest, AFullCharacterIsWrittenAsTheFileAndReadBackByteForByte) {
  CPCObject pc;
  FillCharacter(pc);
  // The last argument becomes the SCENID: line. On loading it does not go into the character but
  // into PCLoadInfo.
  ASSERT_EQ(SavePC(&pc, "DATA1\\first.dat", "Vale"), 1);
  EXPECT_EQ(Read("first.dat"), kFullFile);

  CPCObject back;
  ASSERT_EQ(back.Init(), 1);
  PCLoadInfo info;
  ASSERT_EQ(LoadPC(&back, "DATA1\\first.dat", &info), 1);
  ASSERT_STREQ(info.ScenarioID, "Vale");
  // Saving the loaded character again covers the fields in one comparison: a value lost in reading
  // would be absent or different in the second file.
  ASSERT_EQ(SavePC(&back, "DATA1\\second.dat", "Vale"), 1);
  EXPECT_EQ(Read("second.dat"), kFullFile);

  // The links the text stands for.
  CPCResEntry* pool = back.Resistances->GetAt(1);
  // REF 1 must lead to the loaded character's own pool entry. GetAt counts from 1, so the three
  // entries are at 1 to 3.
  EXPECT_EQ(back.Resistances->GetAt(2)->Pool, pool);
  EXPECT_EQ(back.Resistances->GetAt(3)->Pool, nullptr);
  EXPECT_EQ(back.Creature->ObjFacing, 1);
  EXPECT_EQ(back.BaseMoveTerrain, 1001);
  ASSERT_NE(back.Vehicle, nullptr);
  // The linked list counts from 0, unlike GetAt and the inventory list: position 1 is the second
  // cargo item, the boat.
  auto* boat = static_cast<CGItem*>(back.Vehicle->Cargo->Contents->Get(1));
  ASSERT_NE(boat, nullptr);
  EXPECT_STREQ(static_cast<CGVehicle*>(boat->Contents)->VName, "Dinghy");
  // Item 4 had a quantity of 0, was not written and therefore does not come back.
  EXPECT_EQ(back.Inventory->GetByID(4), nullptr);
  EXPECT_EQ(back.Inventory->GetByID(5)->CurCharges, 2);
}

// SLEEPEX qualifies a sleep: it is written after SLEEP: and only with it.
TEST_F(PCFileTest, TheExtendedSleepMarkIsWrittenOnlyWithASleep) {
  // The sleep values and the mark are set in both rounds, so Cond4 alone decides what is written.
  for (uint16_t cond4 : {0, 2}) {
    SCOPED_TRACE(cond4);
    CPCObject pc;
    ASSERT_EQ(pc.Init(), 1);
    pc.Creature->Cond4 = cond4;
    pc.Creature->Sleep[0] = 4, pc.Creature->Sleep[1] = 6;
    pc.PCFlags = kPCSleepEx;
    ASSERT_EQ(SavePC(&pc, "DATA1\\pc.dat", nullptr), 1);
    const std::string text = Read("pc.dat");
    // The neighbouring lines are part of the text searched for. With Cond4 at 0, EQUIPMENT: must
    // follow CONDITION: directly, which shows that neither sleep line came between them.
    const std::string expected =
        cond4 ? "CONDITION: 0 0 0 2\nSLEEP: 4 6\nSLEEPEX\nEQUIPMENT:" : "CONDITION: 0 0 0 0\nEQUIPMENT:";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
}

// A scenario ID is a text of its own and may hold blanks; read as one word it
// would never match its scenario again.
TEST_F(PCFileTest, AScenarioIDWithBlanksIsReadWhole) {
  CPCObject pc;
  ASSERT_EQ(pc.Init(), 1);
  ASSERT_EQ(SavePC(&pc, "DATA1\\pc.dat", "The Vale of Ash"), 1);
  // The line breaks on both sides make sure that the whole line is compared, not a part of a
  // longer one.
  EXPECT_NE(Read("pc.dat").find("\nSCENID: The Vale of Ash\n"), std::string::npos);
  CPCObject back;
  ASSERT_EQ(back.Init(), 1);
  PCLoadInfo info;
  ASSERT_EQ(LoadPC(&back, "DATA1\\pc.dat", &info), 1);
  EXPECT_STREQ(info.ScenarioID, "The Vale of Ash");
}

TEST_F(PCFileTest, AnEmptySpellListWritesNoLineAndTheCharacterStillSaves) {
  CPCObject pc;
  ASSERT_EQ(pc.Init(), 1);
  // The writer has to drop an empty list, because the reader refuses SPELLS: 0 and the saved
  // character could not be loaded again. The price is that the empty list comes back as a null
  // pointer.
  pc.Spells = new CWordArray;
  ASSERT_EQ(SavePC(&pc, "DATA1\\pc.dat", nullptr), 1);
  const std::string text = Read("pc.dat");
  EXPECT_EQ(text.find("SPELLS:"), std::string::npos);
  CPCObject back;
  ASSERT_EQ(back.Init(), 1);
  ASSERT_EQ(LoadPC(&back, "DATA1\\pc.dat", nullptr), 1);
  EXPECT_EQ(back.Spells, nullptr);
}

// One row for the reader: a text, the result expected from LoadPC, and optionally a look at the
// character and a message that must be printed. The text is a std::string because some rows are
// put together at run time.
struct ReaderCase {
  const char* what;
  std::string text;
  int result;
  std::function<void(const CPCObject&)> check;
  const char* message = nullptr;
};

// Puts the lines under a !CHARACTER header, since character keys are ignored in the general
// section where reading begins.
std::string Character(const std::string& lines) { return "QUORVELDAN1987 DATA V1\n\n!CHARACTER\n" + lines; }

TEST_F(PCFileTest, ReaderCases) {
  // Longer than the 511 characters that the reader keeps of a name.
  const std::string longName(600, 'x');
  const ReaderCase cases[] = {
      {"words near a section or a key are passed over",
       "!general\n!CHARACTER\nname: Bob\nNAME Bob\nTYPE:: 3 2 1\nhp: 5 5\nHP 5 5\n!INVENTORY:\nLVLXP: 3 99\n"
       "!inventory\nSLEEPEX:\nsleepex\n",
       1,
       [](const CPCObject& pc) {
         EXPECT_EQ(pc.Creature->Def->Name, nullptr);
         EXPECT_EQ(pc.ClassID, 0);
         // A fresh creature supplies the untouched value, so the check does not depend on what
         // that value is.
         EXPECT_EQ(pc.Creature->CurHP, CGCreature().CurHP);
         EXPECT_EQ(pc.Level, 3);  // still in !CHARACTER
         EXPECT_EQ(pc.XP, 99);
       }},
      {"a character key in !GENERAL is ignored", "!GENERAL\nNAME: Bob\nTYPE: 3 2 1\n", 1,
       [](const CPCObject& pc) {
         EXPECT_EQ(pc.Creature->Def->Name, nullptr);
         EXPECT_EQ(pc.ClassID, 0);
       }},
      {"keys before any header are general keys", "BDEF: 7 WATER\nPOS: 2 8 9 3\n!CHARACTER\nNAME: Bob Smith\n", 1,
       [](const CPCObject& pc) {
         EXPECT_EQ(pc.BaseTile, 7);
         // The word WATER is read as terrain 6.
         EXPECT_EQ(pc.BaseMoveTerrain, 6);
         EXPECT_EQ(pc.Creature->X, 8);
         EXPECT_EQ(pc.Creature->ObjFacing, 3);
         EXPECT_STREQ(pc.Creature->Def->Name, "Bob Smith");
       }},
      {"POS: with three values faces nowhere", "!GENERAL\nPOS: 2 8 9\n", 1,
       [](const CPCObject& pc) {
         EXPECT_EQ(pc.MapID, 2);
         EXPECT_EQ(pc.Creature->Y, 9);
         // Without a fourth value the facing is 255, a value of its own and not 0.
         EXPECT_EQ(pc.Creature->ObjFacing, 255);
       }},
      {"a name is cut at 511 characters", Character("NAME: " + longName + "\n"), 1,
       [](const CPCObject& pc) { EXPECT_EQ(std::strlen(pc.Creature->Def->Name), 511u); }},
      {"a morale count of 0 fails", Character("MORALE: 10 0\n"), 0, nullptr,
       "ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category"},
      {"a morale count beyond 65535 fails", Character("MORALE: 10 70000 1\n"), 0, nullptr},
      {"morale values beyond the count are passed over", Character("MORALE: 9 2 4 5 6 7\n"), 1,
       [](const CPCObject& pc) {
         // The count of 2 takes 4 and 5; the 6 and 7 behind them are left unread and do not fail
         // the line.
         ASSERT_EQ(pc.MoraleCategories->count, 2u);
         EXPECT_EQ(static_cast<int16_t*>(pc.MoraleCategories->data)[1], 5);
         EXPECT_EQ(pc.Morale, 9);
       }},
      {"a POINTCM: line with no tokens gives an empty list", Character("POINTCM:\n"), 1,
       [](const CPCObject& pc) {
         // The list object is made even though it stays empty, unlike a character whose file has
         // no POINTCM: line at all.
         ASSERT_NE(pc.PointCMs, nullptr);
         EXPECT_EQ(pc.PointCMs->Head, nullptr);
       }},
      {"a POINTCM: value that is missing fails", Character("POINTCM: MT AB PTS; UM 2\n"), 0, nullptr,
       "ERROR (LoadPCMListOpenFile PTS): Missing parameter"},
      {"a POINTCM: word that is no token fails", Character("POINTCM: MT AB XX 2\n"), 0, nullptr,
       "ERROR (LoadPCMListOpenFile MT): Invalid token: XX"},
      {"UC in a PDEF entry fails", Character("RESIST: PDEF RI 5 UC 2\n"), 0, nullptr,
       "ERROR (LoadPCResListOpenFile): Invalid token: UC"},
      {"a RESIST: value that is missing fails", Character("RESIST: ITEM RI\n"), 0, nullptr,
       "ERROR (LoadPCResListOpenFile RI): Missing parameter"},
      {"a REF of 0 fails", Character("RESIST: PDEF RI 5 REF 0\n"), 0, nullptr,
       "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
      {"a REF that names no pool gives no link",
       Character("RESIST: ITEM RI 2; PDEF RI 5 PT 3 REF 1; PDEF RI 6 REF 9\n"), 1,
       [](const CPCObject& pc) {
         // REF 1 points at the first entry, which is an ITEM and not a pool, and REF 9 is past the
         // end. Both leave a null link and the load still succeeds.
         EXPECT_EQ(pc.Resistances->GetAt(2)->Pool, nullptr);
         EXPECT_EQ(pc.Resistances->GetAt(3)->Pool, nullptr);
         EXPECT_EQ(pc.Resistances->GetAt(2)->Points, 3);
       }},
      {"FLAGS: beyond 65535 fails", Character("FLAGS: 70000; 1 1\n"), 0, nullptr},
      {"a flag outside the list is reported and the rest read", Character("FLAGS: 4; 9 1; 2 7\n"), 1,
       [](const CPCObject& pc) {
         uint8_t value = 0;
         // Flag 9 does not fit a list of 4, but the entry after it is still read.
         EXPECT_EQ(pc.FlagList->Get(2, &value), 1);
         EXPECT_EQ(value, 7);
       },
       "ERROR (LoadCreateBListOpenFile): Could not load 9"},
      {"a V: line of definition 0 fails", Character("V: 1 0 3 3 10\n"), 0, nullptr, "ERROR: Must define type ID"},
      {"VNAME: before any V: is reported and ignored", Character("VNAME: \"Boat\"\nTYPE: 3 0 0\n"), 1,
       [](const CPCObject& pc) {
         EXPECT_EQ(pc.Vehicle, nullptr);
         EXPECT_EQ(pc.ClassID, 3);
       },
       "ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring"},
      {"cargo without a vehicle is read to its END and dropped",
       Character("INV: 0; 1 2 1\nV: 3 4 5 6 7\nEND\nTYPE: 5 0 0\n"), 1,
       [](const CPCObject& pc) {
         // The V: line stands inside the cargo, between INV: and END, so it goes with the dropped
         // cargo and gives the character no vehicle. TYPE: after END counts again.
         EXPECT_EQ(pc.Vehicle, nullptr);
         EXPECT_EQ(pc.ClassID, 5);
       },
       "ERROR (LoadPC): Could not load vehicle inventory, no vehicle object defined; ignoring"},
      {"an inventory of 10 read with MinInvSize 40 has 40 slots", "!INVENTORY\nINV: 10; 3 3 1; 33 4 2\n", 1,
       [](const CPCObject& pc) {
         // MinInvSize raises the 10 of the file to 40, which is what makes room for the item with
         // ID 33.
         EXPECT_EQ(pc.Inventory->Items->GetSize(), 40);
         EXPECT_EQ(pc.Inventory->GetByID(33)->Quantity, 2);
       }},
      {"an inventory size beyond 65535 fails", "!INVENTORY\nINV: 70000\n", 0, nullptr},
      {"an entry outside the list is reported and the rest read", "!INVENTORY\nINV: 2; 50 1 1; 2 2 2\nCHARGES: 4\n", 1,
       [](const CPCObject& pc) {
         // The file asks for 2 places and gets 40, so item 50 is still outside. CHARGES: applies
         // to the last item read, item 2.
         EXPECT_EQ(pc.Inventory->Items->GetSize(), 40);
         EXPECT_EQ(pc.Inventory->GetByID(2)->CurCharges, 4);
       },
       "ERROR (LoadInventoryEntry): Could not load item 50"},
      {"words near an item's keys are passed over",
       "!INVENTORY\nINV: 2; 2 2 2\ncharges: 4\nCHARGES 4\nCHARGES:: 4\n"
       "SECCHECK:\nsecchecK\nVNAME \"x\"\nV 3 4 5 6 7\n",
       1,
       [](const CPCObject& pc) {
         // The item line is well formed, so the words below it have an item they could change, and
         // they must leave it as constructed.
         const CGItem* item = pc.Inventory->GetByID(2);
         ASSERT_NE(item, nullptr);
         EXPECT_EQ(item->CurCharges, CGItem().CurCharges);
         EXPECT_EQ(item->ItemFlags & CGItem::kSecCheck, 0);
         EXPECT_EQ(item->Contents, nullptr);
       }},
      {"an entry of definition 0 fails", "!INVENTORY\nINV: 2; 1 0 1\n", 0, nullptr, "ERROR: Must define type ID"},
      {"a continuation line without an item fails", "!INVENTORY\nINV: 2\nCHARGES: 3\n", 0, nullptr,
       "ERROR (LoadInventorySecEntries): Failed"},
      {"an empty spell list line fails", Character("SPELLS: 0\n"), 0, nullptr,
       "ERROR (LoadPC SPELLS): Failed to read list"},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPrintedLines();
    CPCObject pc;
    PCLoadInfo info;
    // The minimum applies to the rows in common; the inventory sizes expected in the table rest on
    // it.
    info.MinInvSize = 40;
    EXPECT_EQ(Load(c.text, pc, &info), c.result);
    // Rows that expect a failure have no check, and an empty std::function must not be called.
    if (c.check) c.check(pc);
    if (c.message) {
      EXPECT_TRUE(Printed(c.message));
    }
  }
}

// The data-file reader's files share the text files' size limit: the
// loader's message follows the reason.
TEST_F(PCFileTest, AFileAboveTheTextLimitIsRefusedWithTheReason) {
  dir.Write("pc.dat", "!CHARACTER\nNAME: Ann\n");
  // The text itself is readable and the file is merely stretched to one byte over the limit, so
  // its size is the one reason to refuse it.
  std::filesystem::resize_file(dir.Root() + "/DATA1/pc.dat", win::kMaxTextFileBytes + 1);
  ClearPrintedLines();
  CPCObject pc;
  ASSERT_EQ(pc.Init(), 1);
  EXPECT_EQ(LoadPC(&pc, "DATA1\\pc.dat", nullptr), 0);
  // Comparing the complete list of lines fixes their order too and shows that nothing else was
  // printed.
  EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ERROR: File too large (over 64 MB): DATA1\\pc.dat",
                                                      "ERROR (LoadPC): Could not open file: DATA1\\pc.dat"}));
  EXPECT_EQ(pc.Creature->Def->Name, nullptr);
}

TEST_F(PCFileTest, CreatePCWithoutAFileWarnsAndGoesOnOnLand) {
  CGame game;
  // Nothing was written to the directory beforehand, so there is no character to read; that is a
  // warning, and CreatePC still succeeds with a fresh one.
  ASSERT_EQ(game.CreatePC(), 1);
  EXPECT_TRUE(Printed("WARNING (Create PC): Could not load PC"));
  ASSERT_NE(game.ActivePC, nullptr);
  EXPECT_EQ(game.ActivePC->BaseMoveTerrain, 5);
  // Class is set even without a class, to a record named None, so it can be used without a null
  // check.
  ASSERT_NE(game.ActivePC->Class, nullptr);
  EXPECT_STREQ(game.ActivePC->Class->Name, "None");
  EXPECT_NE(game.ActivePC->FlagList, nullptr);
  EXPECT_EQ(game.ActivePC->Inventory, nullptr);  // no item definitions
  // The creature never claims the definition: the character alone frees it.
  EXPECT_EQ(game.ActivePC->Creature->CrFlags2 & CGCreature::kOwnsDef, 0);
}

TEST_F(PCFileTest, CreatePCFromAFileLinksTheInventoryAndHandsOverTheScenarioID) {
  CGame game;
  // The item definitions must be there before the character is made, as without them it gets no
  // inventory. Their number also sets its size: INV: 4 becomes 50 places.
  game.ItemDefs = new CVPList;
  game.ItemDefs->Init(50);
  auto* gold = new CGItemDef;
  gold->DefID = 1;
  gold->Type = 1;
  game.ItemDefs->Set(1, gold);
  dir.Write("hero.dat", "!GENERAL\nDEF: 21 LAND\nSCENID: Vale\n!INVENTORY\nINV: 4; 1 1 30\n");
  // The scenario ID comes back as an array that now belongs to the caller, who frees it with
  // delete[].
  char* scenario = nullptr;
  ASSERT_EQ(game.CreatePCFromFile("DATA1\\hero.dat", &scenario), 1);
  EXPECT_STREQ(scenario, "Vale");
  delete[] scenario;
  // The tile of DEF: 21 LAND is also passed on to the party.
  EXPECT_EQ(game.PartyTile, 21);
  EXPECT_EQ(game.ActivePC->Inventory->Items->GetSize(), 50);
  EXPECT_EQ(GetInvTypeQty(game.ActivePC->Inventory, 1), 30);
  EXPECT_EQ(GetInvTypeQty(nullptr, 1), 0);
  // The character goes before the item definitions its inventory is linked to, and both pointers
  // are cleared so that the game is not left holding freed objects.
  delete game.ActivePC;
  game.ActivePC = nullptr;
  FreeItemDefList(game.ItemDefs);
  game.ItemDefs = nullptr;
}

TEST_F(PCFileTest, CreatePCLeavesAPartyMemberToItsParty) {
  CGame game;
  auto* member = new CPCObject;
  ASSERT_EQ(member->Init(), 1);
  game.PartyList = new CVPList;
  game.PartyList->Init(2);
  game.PartyList->Set(1, member);
  // The member is now reachable both as the active character and through the party list. CreatePC
  // replaces the first link and must not delete the object, or the list would keep a dangling
  // pointer.
  game.ActivePC = member;
  ASSERT_EQ(game.CreatePC(), 1);
  EXPECT_NE(game.ActivePC, member);
  EXPECT_EQ(game.PartyList->Get(1), member);  // still there, freed with the party
  delete game.ActivePC;                       // a character outside the party is the test's
  game.ActivePC = nullptr;
}

}  // namespace
