// Placed objects: initialisation from a definition, names, the creature copy
// and what each frees.
#include "data/maps/placed_objects.h"
#include "data/items/container.h"

#include <gtest/gtest.h>

#include "data/definitions/object_defs.h"
#include "data/items/treasure_ex_table.h"
#include "data/keyword_tables.h"
#include "data/maps/enc_table.h"
#include "framework/lists/vp_list.h"

namespace {

// Fills placed creatures, items, vehicles and locations from definitions and checks what Init
// copies, which name wins, and who frees what. Init stores a plain pointer to the definition, so
// in the stack-based tests each definition is declared before the object that uses it and outlives
// it. A creature frees its definition only when kOwnsDef is set. The ownership tests assert
// little: the deletes are the check, and a wrong free shows as a crash or in a memory checker's
// report.
TEST(PlacedObjects, CreatureInitFillsWhatIsUnset) {
  CGCreatureDef def;
  def.DefID = 4;
  def.HP = 12;
  def.AIMode = 3;
  def.CombatFlags = CGCreatureDef::kDefender;
  def.DefFlags = CGCreatureDef::kTempReplacement | CGCreatureDef::kTemporary;

  CGCreature fresh;
  fresh.X = 7;
  fresh.Y = 9;
  ASSERT_EQ(fresh.Init(20, &def), 1);
  EXPECT_EQ(fresh.ObjID, 20);
  EXPECT_EQ(fresh.DefID, 4);
  EXPECT_EQ(fresh.Def, &def);
  EXPECT_EQ(fresh.CurHP, 12);
  EXPECT_EQ(fresh.AIMode, 3);
  EXPECT_EQ(fresh.CrFlags & CGCreature::kDefender, CGCreature::kDefender);
  EXPECT_EQ(fresh.AnchorX, 7);
  EXPECT_EQ(fresh.AnchorY, 9);
  // The definition's two flags arrive as different constants in CrFlags2. Comparing the whole
  // value also shows that Init did not set kOwnsDef, which would make the creature free a
  // definition on the stack.
  EXPECT_EQ(fresh.CrFlags2, CGCreature::kTempRepDef | CGCreature::kTempDef);

  // Values set before Init win over the definition: CurHP stays 5 rather than 12 and AIMode stays
  // 5 rather than 3.
  CGCreature wounded;
  wounded.CurHP = 5;
  wounded.AIMode = 5;
  wounded.AnchorX = 1;
  wounded.AnchorY = 2;
  ASSERT_EQ(wounded.Init(21, &def), 1);
  EXPECT_EQ(wounded.CurHP, 5);
  EXPECT_EQ(wounded.AIMode, 5);
  EXPECT_EQ(wounded.AnchorX, 1);

  CGCreature orphan;
  // Init returns 0 without a definition, yet the object ID is already stored, and GetName has to
  // cope with the null pointer.
  EXPECT_EQ(orphan.Init(22, nullptr), 0);
  EXPECT_EQ(orphan.ObjID, 22);
  EXPECT_EQ(orphan.GetName(), nullptr);
}

TEST(PlacedObjects, OtherInits) {
  CGVehicleDef vdef;
  vdef.DefID = 2;
  vdef.HP = 40;
  CGVehicle vehicle;
  ASSERT_EQ(vehicle.Init(3, &vdef), 1);
  EXPECT_EQ(vehicle.CurHP, 40);
  EXPECT_EQ(vehicle.DefID, 2);
  CGItemDef idef;
  idef.DefID = 5;
  idef.Charges = 6;
  CGItem item;
  ASSERT_EQ(item.Init(1, &idef), 1);
  EXPECT_EQ(item.CurCharges, 6);
  EXPECT_EQ(item.X, -1);
  CGLocationDef ldef;
  ldef.DefID = 8;
  CGLocation location;
  ASSERT_EQ(location.Init(2, &ldef), 1);
  EXPECT_EQ(location.DefID, 8);
  EXPECT_EQ(location.TargetFacing, 255);
  EXPECT_EQ(CGItem().Init(1, nullptr), 0);
  EXPECT_EQ(CGVehicle().Init(1, nullptr), 0);
  EXPECT_EQ(CGLocation().Init(1, nullptr), 0);
}

TEST(PlacedObjects, Names) {
  CGCreatureDef def;
  SetOwnedString(&def.Name, "Man");
  CGNPCDef npc;
  SetOwnedString(&npc.Name, "Old Tom");
  npc.NPCFlags = CGNPCDef::kHideName;
  CGCreature creature;
  creature.Init(1, &def);
  EXPECT_STREQ(creature.GetName(), "Man");
  // The NPC definition's name takes over from the creature's own definition, but kHideName holds
  // it back until kMet is set; GetRealName ignores both flags.
  creature.NPCDef = &npc;
  EXPECT_STREQ(creature.GetName(), "Man");  // hidden until met
  EXPECT_STREQ(creature.GetRealName(), "Old Tom");
  creature.CrFlags2 |= CGCreature::kMet;
  EXPECT_STREQ(creature.GetName(), "Old Tom");
  // With kHideName cleared, the NPC name shows even though kMet is cleared too.
  npc.NPCFlags = 0;
  creature.CrFlags2 = 0;
  EXPECT_STREQ(creature.GetName(), "Old Tom");

  CGLocationDef ldef;
  SetOwnedString(&ldef.Name, "Door");
  CGLocation location;
  location.Init(1, &ldef);
  EXPECT_STREQ(location.GetName(), "Door");
  // A name held by the placed object itself takes precedence over the one in its definition.
  SetOwnedString(&location.OwnName, "Red door");
  EXPECT_STREQ(location.GetName(), "Red door");

  CGVehicleDef vdef;
  SetOwnedString(&vdef.Name, "Boat");
  CGVehicle vehicle;
  vehicle.Init(1, &vdef);
  EXPECT_STREQ(vehicle.GetName(), "Boat");
  SetOwnedString(&vehicle.VName, "Swift");
  EXPECT_STREQ(vehicle.GetName(), "Swift");
}

TEST(PlacedObjects, CopyCreatureLeavesOneOwnerOfTheDefinition) {
  auto* source = new CGCreature;
  source->Def = new CGCreatureDef;
  source->CrFlags2 = CGCreature::kOwnsDef | CGCreature::kMet;
  source->CurHP = 9;
  source->X = 4;
  auto* copy = new CGCreature;
  copy->Def = new CGCreatureDef;  // a definition of its own, replaced by the copy
  copy->CrFlags2 = CGCreature::kOwnsDef;
  ASSERT_EQ(CopyCreature(source, copy), 1);
  EXPECT_EQ(copy->Def, source->Def);
  // kOwnsDef is dropped while kMet is carried over. If the copy kept the ownership bit, the two
  // deletes below would free one definition twice.
  EXPECT_EQ(copy->CrFlags2, CGCreature::kMet);
  EXPECT_EQ(copy->CurHP, 9);
  EXPECT_EQ(copy->X, 4);
  delete copy;    // does not free the shared definition
  delete source;  // frees it once
}

TEST(PlacedObjects, ItemsFreeTheirContentsByTheKindTheyWereMadeFor) {
  CGItemDef container;
  container.Type = kItemTypeContainer;
  auto* chest = new CGItem;
  chest->Init(1, &container);
  // The kind is handed over together with the pointer, so the item can later free the contents as
  // the right type without asking its definition.
  chest->SetContents(kItemTypeContainer, new CGTreasureExTable);
  delete chest;

  CGItemDef weapon;
  weapon.Type = 6;
  auto* sword = new CGItem;
  sword->Init(2, &weapon);
  // This item was never given contents, so deleting it must free nothing but the item.
  delete sword;

  // A vehicle item whose definition is gone (or was changed) still frees
  // its vehicle, and a null definition is never looked at.
  auto* boat = new CGItem;
  auto* vehicle = new CGVehicle;
  // The cargo hangs from the vehicle, so freeing the boat has to go two levels down.
  vehicle->Cargo = new CIContainer;
  boat->SetContents(kItemTypeVehicle, vehicle);
  boat->Def = nullptr;
  delete boat;

  auto* bag = new CGItem;
  bag->SetContents(kItemTypeIContainer, new CIContainer);
  bag->SetContents(kItemTypeIContainer, new CIContainer);  // the first is freed
  delete bag;
}

TEST(PlacedObjects, ListFreeRoutines) {
  auto* creatures = new CVPList;
  // Slots are numbered from 1. Slot 2 stays empty here, so the free routine must step over null
  // entries.
  creatures->Init(3);
  creatures->Set(1, new CGCreature);
  creatures->Set(3, new CGCreature);
  FreeCreatureList(creatures);
  auto* items = new CVPList;
  items->Init(2);
  items->Set(2, new CGItem);
  FreeItemList(items);
  auto* locations = new CVPList;
  locations->Init(1);
  auto* location = new CGLocation;
  SetOwnedString(&location->LMessage, "Hi");
  locations->Set(1, location);
  FreeLocationList(locations);
  auto* vehicles = new CVPList;
  vehicles->Init(1);
  vehicles->Set(1, new CGVehicle);
  FreeVehicleList(vehicles);
  // A null list is accepted and nothing happens.
  FreeCreatureList(nullptr);
}

}  // namespace
