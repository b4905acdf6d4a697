// The object lists of map data files: IDs, the default creature, the keys of
// each kind, refused input, and lists saved and read back.
#include "data/maps/object_list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/treasure_ex_table.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/file_test_fixture.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace {

// Looks for the text inside any line printed since the last clear, so a test with several loads
// must clear first or it may match an older message.
bool Printed(const std::string& text) {
  for (const std::string& line : PrintedLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class ObjectList : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    gDebugOn = 0;
    MakeDir("DATA1");
  }
  void TearDown() override {
    // A test loads only some of the lists, so these calls also get null pointers.
    FreeCreatureList(creatures);
    FreeLocationList(locations);
    FreeVehicleList(vehicles);
    FreeItemList(items);
    FileTest::TearDown();
  }
  // Each call overwrites map1.dat, so the file holds just the lists of the latest text.
  int Load(CVPList** list, char kind, const std::string& text) {
    Write("DATA1/map1.dat", "QUORVELDAN1987 DATA V1\n" + text);
    return LoadObjectListDataMap(list, kind, 1, 1);
  }
  // Object IDs start at 1 and the raw array at 0. An ID without a record gives null, which is why
  // tests check before they use it.
  CGCreature* Creature(int id) const { return static_cast<CGCreature*>(creatures->GetList()[id - 1]); }
  CGItem* Item(int id) const { return static_cast<CGItem*>(items->GetList()[id - 1]); }

  CVPList* creatures = nullptr;
  CVPList* locations = nullptr;
  CVPList* vehicles = nullptr;
  CVPList* items = nullptr;
};

TEST_F(ObjectList, IDsComeFromTheRecordOrTheAutomaticCounter) {
  // ID 0 asks for the counter, which AUTOID starts at 10: 10, 11, 12. The explicit 5 lies below
  // the counter and leaves it at 13, but the explicit 20 pushes it on, so the last record gets 21.
  ASSERT_EQ(Load(&creatures, 'C',
                 "CLIST: 30\nAUTOID: 10\nC: 0 1 1 1\nC: 0 1 2 1\nC: 0 1 3 1\nC: 5 1 4 1\nC: 0 1 5 1\n"
                 "C: 20 1 6 1\nC: 0 1 7 1\nEND\n"),
            1);
  struct Case {
    int id;
    // The x position grows by one a line, so it tells which line a record came from.
    int x;
  };
  const Case cases[] = {{10, 1}, {11, 2}, {12, 3}, {5, 4}, {13, 5}, {20, 6}, {21, 7}};
  for (const Case& c : cases) {
    ASSERT_NE(Creature(c.id), nullptr) << c.id;
    EXPECT_EQ(Creature(c.id)->ObjID, c.id);
    EXPECT_EQ(Creature(c.id)->X, c.x) << c.id;
  }
  // The count is of records, not of the 30 slots.
  EXPECT_EQ(creatures->GetCount(), 7);
}

TEST_F(ObjectList, TheHeadersSizeAndRecordsBeyondIt) {
  // A bare header gives 64 slots, and so does one with a word in place of the number.
  ASSERT_EQ(Load(&items, 'I', "ILIST:\nI: 0 3 1 1\nEND\n"), 1);
  EXPECT_EQ(items->GetSize(), 64);
  // Without a second part after a semicolon the quantity is 1.
  EXPECT_EQ(Item(1)->Quantity, 1);
  FreeItemList(items);
  // Set to null at once, so TearDown cannot free the same list again if the next load fails.
  items = nullptr;
  ClearPrintedLines();
  ASSERT_EQ(Load(&items, 'I', "ILIST: many\nI: 0 3 1 1\nEND\n"), 1);
  EXPECT_EQ(items->GetSize(), 64);
  EXPECT_TRUE(PrintedLines().empty());
  // A record past the end is reported; the others stay, and its keys touch nothing.
  ClearPrintedLines();
  // Size 3 leaves no slot for ID 9. The AIDIST after it would belong to that record, so it must
  // reach neither creature 1 before it nor 2 after it.
  ASSERT_EQ(Load(&creatures, 'C', "CLIST: 3\nC: 1 1 0 0\nC: 9 1 0 0\nAIDIST: 7\nC: 2 1 0 0\nEND\n"), 1);
  EXPECT_TRUE(Printed("ERROR (LoadObjectList): Could not load creature 9"));
  EXPECT_EQ(creatures->GetCount(), 2);
  EXPECT_EQ(Creature(1)->AIDist, 0);
  EXPECT_EQ(Creature(2)->AIDist, 0);
  // Sizes outside 0-65535 are refused.
  CVPList* refused = nullptr;
  EXPECT_EQ(Load(&refused, 'C', "CLIST: 70000\nEND\n"), 0);
  EXPECT_EQ(Load(&refused, 'C', "CLIST: -1\nEND\n"), 0);
  EXPECT_EQ(refused, nullptr);
}

TEST_F(ObjectList, TheDefaultCreatureStartsEveryLaterRecordUntilDeleted) {
  // Keys after "DEFAULT:" fill the default, and each later C line starts from it. "DEFAULT: DEL"
  // ends that, so the third creature is plain again.
  ASSERT_EQ(Load(&creatures, 'C',
                 "CLIST: 5\nDEFAULT:\nAIDIST: 4\nPEACEFUL\nC: 0 2 1 1\nC: 0 2 2 2\nDEFAULT: DEL\nC: 0 2 3 3\nEND\n"),
            1);
  EXPECT_EQ(Creature(1)->AIDist, 4);
  EXPECT_EQ(Creature(2)->AIDist, 4);
  EXPECT_TRUE(Creature(2)->CrFlags2 & CGCreature::kPeaceful);
  EXPECT_EQ(Creature(3)->AIDist, 0);
  EXPECT_EQ(Creature(3)->CrFlags2, 0);
}

TEST_F(ObjectList, RefusedListsHandNothingOut) {
  struct Case {
    char kind;
    const char* text;
    const char* message;  // null: none expected
  };
  // In turn: a type ID of 0, keys that stand before any record, a V line with no numbers, a second
  // treasure table on one item, and a file that lacks the wanted list.
  const Case cases[] = {
      {'C', "CLIST: 4\nC: 1 0 1 1\nEND\n", "ERROR: Must define type ID"},
      {'C', "CLIST: 4\nAIDIST: 3\nC: 1 1 1 1\nEND\n", nullptr},
      {'I', "ILIST: 4\nUSED\nI: 1 1 1 1\nEND\n", nullptr},
      {'V', "VLIST: 4\nAMMO: 3\nEND\n", nullptr},
      {'V', "VLIST: 4\nV:\nEND\n", nullptr},
      {'I', "ILIST: 4\nI: 1 1 1 1\nTRTAB: 1\nE: 50 2 0 0 1\nEND\nTRTAB: 1\nE: 50 2 0 0 1\nEND\nEND\n",
       "ERROR (LoadObjectList): Object reference already in use"},
      {'C', "# only the items here\nILIST: 4\nEND\n", nullptr},
  };
  for (const Case& c : cases) {
    ClearPrintedLines();
    // The value 1 only marks the pointer and is never dereferenced. Finding it unchanged shows
    // that a failed load does not write to the caller's pointer.
    CVPList* list = reinterpret_cast<CVPList*>(1);
    EXPECT_EQ(Load(&list, c.kind, c.text), 0) << c.text;
    EXPECT_EQ(list, reinterpret_cast<CVPList*>(1)) << c.text;
    if (c.message) {
      EXPECT_TRUE(Printed(c.message)) << c.text;
    }
  }
  // Keys that need a record are only ignored in a location list.
  ASSERT_EQ(Load(&locations, 'L', "LLIST: 4\nLTYPE: EXIT\nL: 1 2 3 4\nEND\n"), 1);
  EXPECT_EQ(static_cast<CGLocation*>(locations->Get(1))->LType, 0);
}

// Words are matched whole and in their case, and each kind takes only its
// own keys: near misses and another kind's keys are passed over with their
// lines; each ATTACKS key sets its own bit.
TEST_F(ObjectList, WordsNearAKeyAndOtherKindsKeysArePassedOver) {
  // Each wrong line stands after the record it would change, so a key taken by mistake would show
  // in the fields checked below.
  ASSERT_EQ(Load(&creatures, 'C',
                 "CLIST: 4\nc: 1 1 1 1\nC 1 1 1 1\n"
                 "C: 1 4 5 6\ncstateoff\nCSTATEOFF:\nAGRO 3\nagro: 3\nAIDIST:: 3\nATTACKS: 1\nATTACKSX: 1\n"
                 "ATTACKSPC: 1\nDEFENDERS\nMET:\nUSED\nLTYPE: EXIT\nISTATEOFF\nDOTRIGGERS\nNAME: \"x\"\n"
                 "C: 2 4 5 6\nATTACKSALL: 1\nATTACKSDEFENDERS: 1\nAGRO: 7\nend\nEND:\nC: 3 4 5 6\nEND\n"),
            1);
  CGCreature* first = Creature(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->State, 0);
  EXPECT_EQ(first->AIDist, CGCreature().AIDist);
  EXPECT_EQ(first->TargetFlags, 0);
  EXPECT_EQ(first->CrFlags, 0);
  EXPECT_EQ(first->CrFlags2, 0);
  CGCreature* second = Creature(2);
  ASSERT_NE(second, nullptr);
  // Each key adds its bit without clearing the others. AGRO also puts its number into AIDist.
  EXPECT_EQ(second->TargetFlags, 0x01 | 0x04 | 0x10);
  EXPECT_EQ(second->AIDist, 7);
  EXPECT_NE(Creature(3), nullptr);  // "end" and "END:" end nothing

  ASSERT_EQ(Load(&items, 'I',
                 "ILIST: 4\nI: 1 3 2 2\nistateoff\nISTATEOFF:\nused\nUSED:\nSECCHECK:\nCSTATEOFF\nDEFENDER\n"
                 "TRAP 4\nTRAP:: 4\nIREFID 5\nIREFID2 5\nLOOKSCRIPTS\nEND\n"),
            1);
  ASSERT_NE(Item(1), nullptr);
  // ISTATEOFF, USED and SECCHECK are bare words, so a colon after them makes them other words.
  // TRAP, IREFID and IREFID2 are the reverse and need theirs.
  EXPECT_EQ(Item(1)->State, 0);
  EXPECT_EQ(Item(1)->ItemFlags, 0);
  EXPECT_EQ(Item(1)->RefType, 0);
  EXPECT_EQ(Item(1)->RefID, 0);

  ASSERT_EQ(Load(&locations, 'L',
                 "LLIST: 4\nL: 1 2 3 4\nenter\nENTER:\nEXITS\nltype: EXIT\nLTYPE EXIT\nCSTATEOFF\nUSED\n"
                 "SCRIPT 5\nscript: 5\nEND\n"),
            1);
  auto* l = static_cast<CGLocation*>(locations->Get(1));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->LFlags, 0);
  EXPECT_EQ(l->LType, 0);
  EXPECT_EQ(l->LScript, 0);
}

TEST_F(ObjectList, ASecondVehicleOrContainerOfAnItemReplacesTheFirst) {
  // Item 1 gets a vehicle and then a container; item 2 gets a container and then two vehicles.
  // Each time the last one stays, unlike a second treasure table, which fails the list.
  ASSERT_EQ(Load(&items, 'I',
                 "ILIST: 4\nI: 1 1 1 1\nV: 1 2 0 0 5\nINV: 0; 1 3 1\nEND\n"
                 "I: 2 1 1 1\nINV: 0; 1 3 1\nEND\nV: 1 2 0 0 5\nV: 1 4 0 0 6\nEND\n"),
            1);
  EXPECT_EQ(Item(1)->ContentsKind, kItemTypeIContainer);
  // Contents has no type of its own, so the kind must be checked before the cast on the next line.
  ASSERT_EQ(Item(2)->ContentsKind, kItemTypeVehicle);
  EXPECT_EQ(static_cast<CGVehicle*>(Item(2)->Contents)->DefID, 4);
}

TEST_F(ObjectList, ASecondItemReferenceIsReportedAndTheFirstKept) {
  // CONKEY and TRAP share the reference fields. The second is refused with a message, but the list
  // still loads.
  ASSERT_EQ(Load(&items, 'I', "ILIST: 4\nI: 1 1 1 1\nCONKEY: 3\nTRAP: 7\nEND\n"), 1);
  EXPECT_TRUE(Printed("ERROR (LoadObjectList/TRAP): Reference field in use (KEY)"));
  EXPECT_EQ(Item(1)->RefType, 2);
  EXPECT_EQ(Item(1)->RefID2, 3);
}

TEST_F(ObjectList, CommentsAndBlocksArePassedOverAndQuotedTextsEndAtTheirLine) {
  // The L lines inside the comments take no ID, so the first real record gets 1.
  ASSERT_EQ(Load(&locations, 'L',
                 "LLIST: 4\n/*\nL: 1 9 9 9\n*/\n# L: 2 9 9 9\n"
                 "L: 0 3 4 5; \"The Inn\" 2 6 7 1\nLMESSAGE: \"no end\nNEXT: 0\nL: 0 3 1 1; <NULL> 3 1 1 0\nEND\n"),
            1);
  auto* inn = static_cast<CGLocation*>(locations->Get(1));
  ASSERT_NE(inn, nullptr);
  EXPECT_STREQ(inn->OwnName, "The Inn");
  EXPECT_EQ(inn->TargetMap, 2);
  EXPECT_EQ(inn->TargetX, 6);
  EXPECT_EQ(inn->TargetY, 7);
  EXPECT_EQ(inn->TargetFacing, 1);
  // The missing quote costs nothing beyond its line: NEXT on the following line is still read.
  EXPECT_STREQ(inn->LMessage, "no end");
  // "NEXT: 0" stands for the ID the counter gives next, which the following "L: 0" then takes.
  EXPECT_EQ(inn->Next, 2);
  auto* next = static_cast<CGLocation*>(locations->Get(2));
  ASSERT_NE(next, nullptr);
  // The bare word <NULL> in the name's place means no name, and the target after it is read as
  // usual.
  EXPECT_EQ(next->OwnName, nullptr);
  EXPECT_EQ(next->State, 1);  // after NEXT: it starts switched off
  EXPECT_EQ(next->TargetMap, 3);
}

TEST_F(ObjectList, EachKindSavedAndReadBackKeepsItsKeyedFields) {
  // The three lists share one file, each closed by its own END, and inner blocks such as INV and
  // TRTAB have an END too. There is no header line here, and the lists are still found.
  Write("DATA1/map1.dat",
        "CLIST: 6\n"
        "C: 2 4 5 6; 17 3 5\nCSTATEOFF\nANCHOR: 1 2\nAIDIST: 3\nAIDIR: 2\nDELAY: 4\nCONDITION: 1 2 300 400\n"
        "POISON: 6\nSLEEP: 7 8\nGROUPID: 9\nTARGETGROUP: 10\nCREDIT: -11\nATTACKTARGET: 1 0 1 0\n"
        "DEFENDER\nAGROLOS\nPEACEFUL\nTEMPDEF\nTEMPREPDEF\nNOGROUPREWARDS\nMET\nSAVESPC\n"
        "C: 3 4 1 1; 0 0 RETREAT\nRETREAT: 12\nEND\n"
        "VLIST: 3\nV: 1 2 3 4 50\nVDEFENDER: 1\nINV: 40; 1 7 2; 2 8 1\nEND\nAMMO: 9\nNAME: \"Swift\"\nEND\n"
        "ILIST: 5\nI: 1 3 2 2; 4 5\nISTATEOFF\nIREFTYPE: SCRIPT\nIREFID: 11\nIREFID2: 12\nSECCHECK\nUSED\n"
        "LOOKSCRIPT\nIDEFENDER: 1\nBPARAM: 2\nTRTAB: 2 SELECT\nE: 30 5 1 6 2\nE: 70 6 0 0 1\nEND\n"
        "I: 2 4 0 0; 1 0\nV: 1 2 0 0 9\nVNAME: \"Boat\"\n"
        "I: 3 5 0 0; 1 0\nINV: 0; 1 3 2\nCHARGES: 4\nINVEX: 2 3 1\nEND\nEND\n");
  ASSERT_EQ(LoadObjectListDataMap(&creatures, 'C', 1, 1), 1);
  ASSERT_EQ(LoadObjectListDataMap(&vehicles, 'V', 1, 1), 1);
  ASSERT_EQ(LoadObjectListDataMap(&items, 'I', 1, 1), 1);

  MakeDir("save/Default1");
  // The file must be created first: this writes the header, and each save then adds its list at
  // the end.
  ASSERT_EQ(CreateOLSaveFile("save\\Default1\\map1.dat"), 1);
  ASSERT_EQ(SaveObjectListSaveMap(creatures, 'C', 1, 1), 1);
  ASSERT_EQ(SaveObjectListSaveMap(vehicles, 'V', 1, 1), 1);
  ASSERT_EQ(SaveObjectListSaveMap(items, 'I', 1, 1), 1);
  const std::string first = Read("save/Default1/map1.dat");
  // Searching backwards from position 0 can match only there, so this tests the beginning of the
  // text.
  EXPECT_EQ(first.rfind("QUORVELDAN1987 DATA V1\nCLIST: 6\nC: 2 4 5 6; 17 3 5\nCSTATEOFF\nANCHOR: 1 2\n", 0), 0u)
      << first;

  CVPList *c2 = nullptr, *v2 = nullptr, *i2 = nullptr;
  ASSERT_EQ(LoadObjectListSaveMap(&c2, 'C', 1, 1), 1);
  ASSERT_EQ(LoadObjectListSaveMap(&v2, 'V', 1, 1), 1);
  ASSERT_EQ(LoadObjectListSaveMap(&i2, 'I', 1, 1), 1);
  auto* c = static_cast<CGCreature*>(c2->Get(2));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->DefID, 4);
  EXPECT_EQ(c->X, 5);
  EXPECT_EQ(c->Y, 6);
  EXPECT_EQ(c->CurHP, 17);
  EXPECT_EQ(c->NPCDefID, 3);
  // The part after the semicolon is hit points, NPC definition and AI mode: 17 3 5.
  EXPECT_EQ(c->AIMode, 5);
  EXPECT_EQ(c->State, 1);
  EXPECT_EQ(c->AnchorX, 1);
  EXPECT_EQ(c->AnchorY, 2);
  EXPECT_EQ(c->AIDist, 3);
  EXPECT_EQ(c->AIDir, 2);
  EXPECT_EQ(c->Delay, 4);
  EXPECT_EQ(c->Cond1, 1);
  EXPECT_EQ(c->Cond2, 2);
  EXPECT_EQ(c->Cond3, 300);
  EXPECT_EQ(c->Cond4, 400);
  EXPECT_EQ(c->Poison, 6);
  EXPECT_EQ(c->Sleep[0], 7);
  EXPECT_EQ(c->Sleep[1], 8);
  EXPECT_EQ(c->GroupID, 9);
  EXPECT_EQ(c->TargetGroup, 10);
  EXPECT_EQ(c->Credit, -11);
  // Two of the four numbers of "ATTACKTARGET: 1 0 1 0" are 1 and give 0x02 and 0x08; 0x01 is set
  // beside them.
  EXPECT_EQ(c->TargetFlags, 0x01 | 0x02 | 0x08);
  EXPECT_EQ(c->CrFlags, CGCreature::kDefender | CGCreature::kAgroLOS);
  // Six words from PEACEFUL to SAVESPC, six bits.
  EXPECT_EQ(c->CrFlags2, 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x80);
  // Creature 3 has RETREAT twice: the word after the semicolon is its AI mode, the key gives the
  // 12.
  EXPECT_EQ(static_cast<CGCreature*>(c2->Get(3))->Retreat, 12);

  auto* v = static_cast<CGVehicle*>(v2->Get(1));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->DefID, 2);
  EXPECT_EQ(v->CurHP, 50);
  EXPECT_EQ(v->VDefender, 1);
  // AMMO and NAME come after the END of INV, which closes the cargo but not the vehicle.
  EXPECT_EQ(v->Ammo, 9);
  EXPECT_STREQ(v->VName, "Swift");
  ASSERT_NE(v->Cargo, nullptr);
  EXPECT_EQ(v->Cargo->Weight, 40);
  EXPECT_EQ(v->Cargo->GetItemQty(7), 2);
  EXPECT_EQ(v->Cargo->GetItemQty(8), 1);

  auto* i = static_cast<CGItem*>(i2->Get(1));
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->Quantity, 4);
  EXPECT_EQ(i->CurCharges, 5);
  EXPECT_EQ(i->State, 1);
  // Looked up by word, so the test does not depend on the number behind SCRIPT.
  EXPECT_EQ(i->RefType, GetItemRefTypeID("SCRIPT"));
  EXPECT_EQ(i->RefID, 11);
  EXPECT_EQ(i->RefID2, 12);
  EXPECT_EQ(i->ItemFlags, 0x07);
  EXPECT_EQ(i->IDefender, 1);
  EXPECT_EQ(i->BParam, 2);
  ASSERT_EQ(i->ContentsKind, kItemTypeContainer);
  auto* table = static_cast<CGTreasureExTable*>(i->Contents);
  EXPECT_EQ(table->Kind, CGTreasureExTable::kSELECT);
  EXPECT_EQ(table->Total, 100);
  EXPECT_EQ(table->GetEntry(0)->Chance, 30);
  // The file gives 30 and 70, but a SELECT table keeps running sums: 30, then 30 + 70 = 100. The
  // writer must turn them back into single chances, or this second reading would give 130.
  EXPECT_EQ(table->GetEntry(1)->Chance, 100);
  auto* boat = static_cast<CGItem*>(i2->Get(2));
  ASSERT_EQ(boat->ContentsKind, kItemTypeVehicle);
  EXPECT_STREQ(static_cast<CGVehicle*>(boat->Contents)->VName, "Boat");
  EXPECT_EQ(static_cast<CGVehicle*>(boat->Contents)->CurHP, 9);
  auto* chest = static_cast<CGItem*>(i2->Get(3));
  ASSERT_EQ(chest->ContentsKind, kItemTypeIContainer);
  auto* inside = static_cast<CIContainer*>(chest->Contents);
  // The container's inner list counts from 0, while the outer lists are asked by ID.
  ASSERT_NE(inside->Contents, nullptr);
  // CHARGES goes to the inner item just before it, not to the chest.
  EXPECT_EQ(static_cast<CGItem*>(inside->Contents->Get(0))->CurCharges, 4);
  EXPECT_EQ(static_cast<CGItem*>(inside->Contents->Get(1))->ObjID, 2);

  // Written again, the lists give the same file.
  ASSERT_EQ(CreateOLSaveFile("save\\Default1\\map1.dat"), 1);
  SaveObjectListSaveMap(c2, 'C', 1, 1);
  SaveObjectListSaveMap(v2, 'V', 1, 1);
  SaveObjectListSaveMap(i2, 'I', 1, 1);
  EXPECT_EQ(Read("save/Default1/map1.dat"), first);
  // These lists are not fixture members, so the test frees them itself.
  FreeCreatureList(c2);
  FreeVehicleList(v2);
  FreeItemList(i2);
}

TEST_F(ObjectList, LocationsAreNeverWrittenAndASaveWithoutItemsLeavesThemToTheScenario) {
  Write("DATA1/map1.dat", "LLIST: 2\nL: 1 1 3 3\nEND\nILIST: 2\nI: 1 1 4 4\nEND\n");
  ASSERT_EQ(LoadObjectListDataMap(&locations, 'L', 1, 1), 1);
  MakeDir("save/Default1");
  ASSERT_EQ(CreateOLSaveFile("save\\Default1\\map1.dat"), 1);
  ASSERT_EQ(SaveObjectListSaveMap(locations, 'L', 1, 1), 1);
  // The header with its size and the END are still written, without any L line, and the save
  // counts as done.
  EXPECT_EQ(Read("save/Default1/map1.dat"), "QUORVELDAN1987 DATA V1\nLLIST: 2\nEND\n");
  // The saved file has no item list: the reader finds none there.
  EXPECT_EQ(LoadObjectListSaveMap(&items, 'I', 1, 1), 0);
  EXPECT_EQ(LoadObjectListDataMap(&items, 'I', 1, 1), 1);
  EXPECT_EQ(Item(1)->X, 4);
  // A null list is no error.
  EXPECT_EQ(SaveObjectList(nullptr, 'C', "save\\Default1\\map1.dat"), 1);
  // The directory does not exist, and creating the file does not make it.
  EXPECT_EQ(CreateOLSaveFile("nowhere\\map1.dat"), 0);
  EXPECT_TRUE(Printed("ERROR (CreateOLSaveFile): Could not open file: nowhere\\map1.dat"));
}

}  // namespace
