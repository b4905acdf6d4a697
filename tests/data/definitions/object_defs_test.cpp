// Definition records: defaults, what each owns, copies and deletion by ID.
#include "data/definitions/object_defs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/definitions/item_res_def.h"
#include "data/items/container.h"
#include "data/items/treasure_ex_table.h"
#include "data/maps/enc_table.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace {

// Checks the definition records through their ownership: what they start with, what their
// destructors release, what a copy takes or leaves out, and how a record is removed from a CVPList
// by ID. Tests attach strings and sub-objects that the record then owns, so a wrong release shows
// up as a leak or double free under the sanitizers, not as a failed EXPECT. For PCObject and Res
// the tests set an ownership flag together with the pointer.
TEST(ObjectDefs, ConstructorDefaults) {
  CGItemDef item;
  EXPECT_EQ(item.IFlags, 0x08);
  EXPECT_EQ(item.UseCharges, 1);
  EXPECT_EQ(item.NDMult, 100);
  EXPECT_EQ(item.Res, nullptr);
  CGVehicleDef vehicle;
  EXPECT_FLOAT_EQ(vehicle.RateMult, 1.0f);
  EXPECT_EQ(vehicle.AC, -1);
  CGCreatureDef creature;
  EXPECT_EQ(creature.Name, nullptr);
  EXPECT_EQ(creature.Power, nullptr);
  ItemResDef res;
  EXPECT_EQ(res.Chance, 100);
}

TEST(ObjectDefs, SetOwnedString) {
  char* holder = nullptr;
  // The holder goes from null to text, from text to other text and back to null. The last step
  // also releases the string, so nothing is left to free.
  EXPECT_EQ(SetOwnedString(&holder, "one"), 1);
  EXPECT_STREQ(holder, "one");
  EXPECT_EQ(SetOwnedString(&holder, "two"), 1);
  EXPECT_STREQ(holder, "two");
  EXPECT_EQ(SetOwnedString(&holder, nullptr), 1);
  EXPECT_EQ(holder, nullptr);
}

// Each record frees what it owns; the sanitizers' leak check sees the rest.
TEST(ObjectDefs, RecordsFreeWhatTheyOwn) {
  auto* creature = new CGCreatureDef;
  SetOwnedString(&creature->Name, "Rat");
  SetOwnedString(&creature->Look, "small");
  creature->Power = new CGPower;
  SetOwnedString(&creature->Power->Name, "Bite");
  SetOwnedString(&creature->Power->PMessage, "It bites!");
  creature->Power->SetIDRanges(new uint16_t[2]{1, 2}, 1);
  creature->PCObject = new CPCObject;
  creature->DefFlags = CGCreatureDef::kOwnsPCObject;
  delete creature;

  auto* npc = new CGNPCDef;
  SetOwnedString(&npc->SConv, "Hello");
  npc->Offer = new NPCOffer;
  SetOwnedString(&npc->Offer->SuccessText, "Thanks");
  npc->Give = new NPCGive;
  SetOwnedString(&npc->Give->FailText, "No");
  delete npc;

  auto* location = new CGLocationDef;
  SetOwnedString(&location->BMessage, "b");
  SetOwnedString(&location->AMessage, "a");
  delete location;

  auto* item = new CGItemDef;
  SetOwnedString(&item->IMessage, "m");
  item->Res = new ItemResDef;
  // OR-ed in, because the constructor already sets 0x08 in IFlags and a plain assignment would
  // drop it.
  item->IFlags |= CGItemDef::kOwnsRes;
  item->Spell = new ItemSpell;
  delete item;
}

TEST(ObjectDefs, APowerFreesItsRangesAsWhatTheyWereMadeAs) {
  CGPower power;
  // The count is in pairs, not in array elements: four values make two ranges. The power takes
  // over the array.
  power.SetIDRanges(new uint16_t[4]{1, 2, 3, 4}, 2);
  EXPECT_EQ(power.IDRangeCount, 2);
  // The type changing afterwards does not make the pairs a script.
  power.PowerType = 13;
  // Which getter answers depends on how the data was set, not on the current PowerType, so the
  // array is still read and freed as pairs.
  EXPECT_EQ(power.GetScript(), nullptr);
  ASSERT_NE(power.GetIDRangePairs(), nullptr);
  EXPECT_EQ(power.GetIDRangePairs()[3], 4);
  power.SetIDRanges(nullptr, 0);
  EXPECT_EQ(power.IDRanges, nullptr);
  EXPECT_EQ(power.IDRangeCount, 0);
}

TEST(ObjectDefs, CopyCreatureDefNeverCopiesThePlayerCharacter) {
  CGCreatureDef source;
  SetOwnedString(&source.Name, "Hero");
  SetOwnedString(&source.Look, "brave");
  source.HP = 30;
  source.Damage[2] = 4;
  source.AIMode = 9;
  source.Power = new CGPower;
  source.PCObject = new CPCObject;
  // Both bits are set so that the copy has to separate them: the ownership bit must go, since
  // PCObject is not copied, while kTemporary stays.
  source.DefFlags = CGCreatureDef::kOwnsPCObject | CGCreatureDef::kTemporary;

  CGCreatureDef copy;
  // The target begins with a name and a power of its own, and the copy has to release both before
  // it overwrites or clears them.
  SetOwnedString(&copy.Name, "old name");
  copy.Power = new CGPower;
  ASSERT_EQ(CopyCreatureDef(&source, &copy), 1);
  EXPECT_STREQ(copy.Name, "Hero");
  // Differing addresses show that the text was duplicated. With a shared pointer both destructors
  // would free the same string.
  EXPECT_NE(copy.Name, source.Name);
  EXPECT_STREQ(copy.Look, "brave");
  EXPECT_NE(copy.Look, source.Look);
  EXPECT_EQ(copy.HP, 30);
  EXPECT_EQ(copy.Damage[2], 4);
  EXPECT_EQ(copy.AIMode, 9);
  EXPECT_EQ(copy.Power, nullptr);
  EXPECT_EQ(copy.PCObject, nullptr);
  EXPECT_EQ(copy.DefFlags, CGCreatureDef::kTemporary);
  EXPECT_EQ(CopyCreatureDef(&source, &source), 1);  // a copy onto itself changes nothing
  EXPECT_STREQ(source.Name, "Hero");
}

TEST(ObjectDefs, CopyNPCDefLeavesTheConversationAndTradesOut) {
  CGNPCDef source;
  SetOwnedString(&source.Name, "Tom");
  SetOwnedString(&source.SConv, "hi");
  source.Offer = new NPCOffer;
  source.Give = new NPCGive;
  source.NPCFlags = CGNPCDef::kHideName;
  source.Store = 3;
  CGNPCDef copy;
  // This makes the null Offer below mean that an old one was removed, not merely that the source's
  // was skipped.
  copy.Offer = new NPCOffer;
  ASSERT_EQ(CopyNPCDef(&source, &copy), 1);
  EXPECT_STREQ(copy.Name, "Tom");
  EXPECT_EQ(copy.SConv, nullptr);
  EXPECT_EQ(copy.Offer, nullptr);
  EXPECT_EQ(copy.Give, nullptr);
  EXPECT_EQ(copy.NPCFlags, CGNPCDef::kHideName);
  EXPECT_EQ(copy.Store, 3);
}

TEST(ObjectDefs, DeleteByID) {
  auto* list = new CVPList;
  list->Init(3);
  list->Set(2, new CGCreatureDef);
  ClearPrintedLines();
  EXPECT_EQ(DeleteCreatureDefByID(list, 0), 0);
  EXPECT_EQ(DeleteCreatureDefByID(list, 4), 0);
  EXPECT_EQ(DeleteCreatureDefByID(list, 1), 0);
  EXPECT_EQ(DeleteCreatureDefByID(nullptr, 1), 0);
  EXPECT_EQ(DeleteCreatureDefByID(list, 2), 1);
  EXPECT_EQ(list->Get(2), nullptr);
  EXPECT_EQ(DeleteCreatureDefByID(list, 2), 0);
  // IDs count from 1 and list positions from 0, so ID 0 is reported as -1 and ID 4 as 3. The null
  // list, the empty slot and the repeated delete fail without printing.
  const std::vector<std::string> expected = {"ERROR (CVPList::Get): Position out of range: -1",
                                             "ERROR (CVPList::Get): Position out of range: 3"};
  EXPECT_EQ(PrintedLines(), expected);
  list->Set(1, new CGNPCDef);
  list->Set(3, new CGNPCDef);
  EXPECT_EQ(DeleteNPCDefByID(list, 3), 1);
  // Frees the record left in slot 1 and the list itself, skipping the empty slots.
  FreeNPCDefList(list);
  FreeNPCDefList(nullptr);
}

}  // namespace
