// The item commands and the container menu, driven by keys.
#include "data/characters/class_def.h"
#include "data/items/treasure_table.h"
#include "framework/lists/vp_linked_list.h"
#include "world/item_fixture.h"

namespace {

class ItemCommandsTest : public ItemTest {};

TEST_F(ItemCommandsTest, GetOneItemTwoOverALocationAndPartOfAStack) {
  Ground(kBow, 1);
  EXPECT_EQ(game->GetCmd(), 1);
  EXPECT_TRUE(Has(Lines(), "GET 1 Bow"));
  EXPECT_EQ(Held(kBow)->Quantity, 1);
  EXPECT_EQ(ItemsOnMap(), 0);
  EXPECT_EQ(Turns(), 1);
  // Two items over a location: numbered by depth; 3 is the location, 4 is past it.
  game->QMap->Add(2, 2, kQMLocation, 1);
  Ground(kGold, 5);
  Ground(kShield, 1);
  ClearPrintedLines();
  Keys("type 3\nkey RETURN\n");
  game->GetCmd();
  EXPECT_TRUE(Has(Lines(), "1: Shield"));
  EXPECT_TRUE(Has(Lines(), "2: 5 Gold"));
  EXPECT_TRUE(Has(Lines(), "WHAT?"));
  Keys("type 4\nkey RETURN\n");
  ClearPrintedLines();
  game->GetCmd();
  EXPECT_TRUE(Has(Lines(), "None!"));
  EXPECT_EQ(Turns(), 1);
  // Ten arrows with room for four: four taken, six stay, a turn passes.
  delete game->QMap;
  game->QMap = new CQMap;
  ASSERT_EQ(game->QMap->Init(8, 6, 16), 1);
  FreeItemList(game->ItemList);
  game->ItemList = new CVPList;
  game->ItemList->Init(8);
  D(kArrow).Max = 4;
  Ground(kArrow, 10);
  ClearPrintedLines();
  game->GetCmd();
  EXPECT_TRUE(Has(Lines(), "Could not get 6 Arrow (already have 0 of 4)"));
  EXPECT_EQ(Held(kArrow)->Quantity, 4);
  EXPECT_EQ(game->GetItemAt(2, 2, 0)->Quantity, 6);
  EXPECT_EQ(Turns(), 2);
}

TEST_F(ItemCommandsTest, GetAChestGivesItsTreasureAndABagOpensItsMenu) {
  // The chest's own treasure ID goes before its definition's (7, not defined).
  auto* table = new CGTreasureTable;
  table->Init(1);
  CGTreasureEntry* entry = nullptr;
  table->AddEntry(&entry);
  entry->Chance = 100;
  entry->TreasureID = kArrow;
  entry->Bonus = 3;
  game->TreasureTables = new CVPList;
  game->TreasureTables->Init(1);
  game->TreasureTables->Set(1, table);
  CGItem* chest = Ground(kChest, 1);
  chest->RefID = 1;
  EXPECT_EQ(game->GetCmd(), 1);
  ASSERT_NE(Held(kArrow), nullptr);
  EXPECT_EQ(Held(kArrow)->Quantity, 3);
  EXPECT_EQ(ItemsOnMap(), 0);
  Ground(kBag, 1);
  Keys("key L\nkey RETURN\n");
  ClearPrintedLines();
  game->GetCmd();
  EXPECT_TRUE(Has(Lines(), "GET from Bag"));
  EXPECT_TRUE(Has(Lines(), "L: List content"));
  EXPECT_FALSE(Has(Lines(), "D: Destroy item"));
  EXPECT_TRUE(Has(Lines(), "Weight: 0/10"));
  EXPECT_EQ(ItemsOnMap(), 1);  // the bag stays
  EXPECT_NE(game->GetItemAt(2, 2, 0)->ItemFlags & CGItem::kSecCheck, 0);
}

TEST_F(ItemCommandsTest, DropWarnsNamesTheSecurityAndKeepsReadiedArrows) {
  Give(kArrow, 5);
  pc().Ammo = kArrow;
  game->MapGameData->Save = 0;
  Keys("type 1\nkey RETURN\ntype 5\nkey RETURN\n");
  game->DropCmd();
  EXPECT_TRUE(Has(Lines(), "Beware!  Anything dropped here will be lost if you leave!"));
  EXPECT_TRUE(Has(Lines(), "In use!  You may not drop this item."));
  EXPECT_EQ(Turns(), 0);
  game->MapGameData->Save = 1;
  game->MapGameData->Security = 0;
  Keys("type 1\nkey RETURN\ntype 3\nkey RETURN\n");
  ClearPrintedLines();
  game->DropCmd();
  EXPECT_TRUE(Has(Lines(), "Area security: Unsafe"));
  EXPECT_EQ(Held(kArrow)->Quantity, 2);
  CGItem* dropped = game->GetItemAt(2, 2, 0);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->Quantity, 3);
  EXPECT_NE(dropped->ItemFlags & CGItem::kSecCheck, 0);
  EXPECT_EQ(Turns(), 1);
  // A count past 32 bits is the whole stack.
  pc().Ammo = 0;
  Keys("type 1\nkey RETURN\ntype 99999999999\nkey RETURN\n");
  game->DropCmd();
  EXPECT_EQ(Held(kArrow)->Quantity, 0);
}

TEST_F(ItemCommandsTest, ReadyWearAndTheirRefusals) {
  Give(kBow, 1);
  Give(kShield, 1);
  Keys("type 1\nkey RETURN\n");
  game->Ready();
  EXPECT_TRUE(Has(Lines(), "READY WEAPON:"));
  EXPECT_TRUE(Has(Lines(), "0: Hands"));
  EXPECT_TRUE(Has(Lines(), "Bow ready."));
  EXPECT_EQ(pc().Weapon, kBow);
  // Only a shield readied: 0 takes it off.
  pc().Weapon = 0;
  Keys("type 2\nkey RETURN\ntype 0\nkey RETURN\n");
  game->Ready();
  game->Ready();
  EXPECT_TRUE(Has(Lines(), "No shield ready."));
  EXPECT_EQ(pc().Shield, 0);
  // The class refusal, and STRREADY counting definitions.
  auto* cls = new CGClassDef;
  cls->ItemTypes = new uint8_t[1]{9};
  cls->ItemTypeCount = 1;
  pc().SetOwnedClass(cls);
  Keys("type 1\nkey RETURN\n");
  ClearPrintedLines();
  game->Ready();
  EXPECT_TRUE(Has(Lines(), "You may not ready that item"));
  SetOwnedString(&game->StrReady, "1 Arrow 2 Bow");
  Keys("type 1\nkey RETURN\n");
  ClearPrintedLines();
  game->Ready();
  EXPECT_TRUE(Has(Lines(), "None owned!"));
  // With ZoomAttackOn ready costs no turn; wear always does.
  const int before = Turns();
  game->ZoomAttackOn = 1;
  delete[] game->StrReady;
  game->StrReady = nullptr;
  pc().SetOwnedClass(nullptr);
  Keys("type 0\nkey RETURN\n");
  game->Ready();
  EXPECT_EQ(Turns(), before);
  Give(kMail, 1);
  Keys("type 1\nkey RETURN\n");
  ClearPrintedLines();
  game->WearCmd();
  EXPECT_TRUE(Has(Lines(), "Mail worn."));
  EXPECT_EQ(Turns(), before + 1);
}

TEST_F(ItemCommandsTest, IgniteAndNegate) {
  D(kTorch).PowerID = 2;
  Give(kTorch, 1);
  game->MapGameData->Dark = 3;
  game->IgniteCmd();
  EXPECT_TRUE(Has(Lines(), "NO EFFECT!"));
  EXPECT_EQ(Held(kTorch)->Quantity, 1);
  game->MapGameData->Dark = 1;
  game->ZoomAttackOn = 1;
  ClearPrintedLines();
  game->IgniteCmd();
  EXPECT_TRUE(Has(Lines(), "IGNITE A Torch"));
  EXPECT_EQ(game->LightPoints, 50);
  EXPECT_EQ(game->LightPower, 2);
  EXPECT_EQ(Turns(), 0);
  Give(kTorch, 1);
  Keys("key N\n");
  ClearPrintedLines();
  game->IgniteCmd();
  EXPECT_TRUE(Has(Lines(), "You already have an active light source (remaining: 50)."));
  EXPECT_EQ(Held(kTorch)->Quantity, 1);
  game->NegateTimeCmd();
  EXPECT_TRUE(Has(Lines(), "NONE OWNED!"));
  D(kHourglass).Charges = 400;
  SetOwnedString(&D(kHourglass).IMessage, "%s%n time stands still");
  Give(kHourglass, 1);
  game->ZoomAttackOn = 0;
  ClearPrintedLines();
  EXPECT_EQ(game->NegateTimeCmd(), 1);
  // 400 charges give the 255 turns a count can hold; the negation's own turn
  // is the first of them (the world stands still: no food is eaten).
  EXPECT_EQ(game->ExtraTurns, 254);
  EXPECT_TRUE(Has(Lines(), "%s%n time stands still"));
  EXPECT_EQ(Turns(), 0);
}

TEST_F(ItemCommandsTest, UseScrollsCellsAndMapOnlyItems) {
  // First person: Right is nothing, and no turn passes.
  control.UIMode = kUIModeFirstPerson;
  Keys("key RIGHT\n");
  game->Use(0);
  EXPECT_TRUE(Has(Lines(), "NOTHING!"));
  control.UIMode = kUIModeOverhead;
  // A scroll ending ABORT: no turn, no charge; NORM: marked and charged.
  CGItem* scroll = Give(kScroll, 1);
  Script(40, "ABORT");
  Keys("type 1\nkey RETURN\n");
  game->Use(1);
  EXPECT_EQ(scroll->CurCharges, 3);
  EXPECT_EQ(Turns(), 0);
  Script(40, "NORM");
  gItemScriptRuns.clear();
  scroll->BParam = 0;
  D(kScroll).BParam = 9;
  Keys("type 1\nkey RETURN\n");
  game->Use(1);
  EXPECT_EQ(scroll->CurCharges, 2);
  EXPECT_NE(scroll->ItemFlags & CGItem::kUsed, 0);
  EXPECT_EQ(Turns(), 1);
  // Run in mode 5 with the definition's flag and the scroll as the script's object.
  EXPECT_EQ(gItemScriptRuns, (std::vector<ItemScriptRun>{{40, 5, 9, scroll}}));
  EXPECT_EQ(game->SFlag, 0);
  EXPECT_FALSE(game->ScriptObject.IsSet());
  // A script item with only a map script, from the inventory.
  D(kScroll).IScript = 0;
  D(kScroll).GScript = 41;
  Keys("type 1\nkey RETURN\n");
  ClearPrintedLines();
  game->Use(1);
  EXPECT_TRUE(Has(Lines(), "You must set this item down before it may be used"));
  // A sword is listed in no inventory use; on the map it must be picked up.
  scroll->Quantity = 0;
  Give(kSword, 1);
  Keys("key I\n");
  ClearPrintedLines();
  game->Use(0);
  EXPECT_TRUE(Has(Lines(), "None!"));
  Ground(kSword, 1, 3, 2);
  Keys("key RIGHT\n");
  ClearPrintedLines();
  game->Use(0);
  EXPECT_TRUE(Has(Lines(), "You must pick this item up before it may be used"));
  EXPECT_EQ(Turns(), 1);
}

TEST_F(ItemCommandsTest, TheContainerMenuPutsTakesSplitsAndReorders) {
  CGItem* bag = Ground(kBag, 1);
  D(kBag).Capacity = 3000;
  D(kArrow).Weight = 1000;
  Give(kArrow, 5);
  Keys("key P\ntype 1\nkey RETURN\ntype 5\nkey RETURN\nkey RETURN\n");
  game->UseItemContainer(bag, nullptr);
  EXPECT_TRUE(Has(Lines(), "Could not put 2 Arrow (too heavy)"));
  EXPECT_EQ(Held(kArrow)->Quantity, 2);
  auto* box = static_cast<CIContainer*>(bag->Contents);
  EXPECT_EQ(box->GetItemQty(kArrow), 3);
  EXPECT_NE(static_cast<CGItem*>(box->Contents->Get(0))->ItemFlags & CGItem::kSecCheck, 0);
  // Take 3 with room for 1 more.
  D(kArrow).Max = 3;
  Keys("key T\ntype 1\nkey RETURN\nkey RETURN\n");
  ClearPrintedLines();
  game->UseItemContainer(bag, nullptr);
  EXPECT_EQ(Held(kArrow)->Quantity, 3);
  EXPECT_EQ(box->GetItemQty(kArrow), 2);
  // Split 2 into 1 and 1; the new stack is number 1.
  D(kArrow).Max = 0;
  Keys("key S\ntype 1\nkey RETURN\ntype 1\nkey RETURN\nkey RETURN\n");
  game->UseItemContainer(bag, nullptr);
  ASSERT_NE(box->Contents->Get(1), nullptr);
  EXPECT_EQ(static_cast<CGItem*>(box->Contents->Get(0))->Quantity, 1);
  // Reorder: 4 to 2 and back, and past the end "None".
  game->CreateContainerItem(box, 0, kGold, 1);
  game->CreateContainerItem(box, 0, kBow, 1);
  // Order now: Bow, Gold, Arrow(1), Arrow(1)
  CGItem* fourth = static_cast<CGItem*>(box->Contents->Get(3));
  Keys("key R\ntype 4\nkey RETURN\ntype 2\nkey RETURN\nkey RETURN\n");
  game->UseItemContainer(bag, nullptr);
  EXPECT_EQ(box->Contents->Get(1), fourth);
  Keys("key R\ntype 2\nkey RETURN\ntype 4\nkey RETURN\nkey RETURN\n");
  game->UseItemContainer(bag, nullptr);
  EXPECT_EQ(box->Contents->Get(3), fourth);
  Keys("key R\ntype 1\nkey RETURN\ntype 9\nkey RETURN\nkey RETURN\n");
  ClearPrintedLines();
  game->UseItemContainer(bag, nullptr);
  EXPECT_TRUE(Has(Lines(), "None"));
  // A safe map marks nothing.
  game->MapGameData->Security = 101;
  bag->ItemFlags = 0;
  Keys("key RETURN\n");
  game->UseItemContainer(bag, nullptr);
  EXPECT_EQ(bag->ItemFlags & CGItem::kSecCheck, 0);
}

TEST_F(ItemCommandsTest, TheVehiclePathBoardsNoneAndEveryRenameCostsATurn) {
  Keys("key V\n");
  EXPECT_EQ(game->Use(0), 1);
  EXPECT_TRUE(Has(Lines(), "USE--WHAT?"));  // on foot
  pc().Vehicle = game->CreateVehicle(1);
  ASSERT_NE(pc().Vehicle, nullptr);
  ClearPrintedLines();
  Keys("key B\n");
  EXPECT_EQ(game->Use(2), 1);
  EXPECT_TRUE(Has(Lines(), "VEHICLE: Raft"));
  EXPECT_TRUE(Has(Lines(), "BOARD NONE"));
  EXPECT_EQ(Turns(), 0);
  struct Case {
    const char* keys;
    const char* line;
    const char* name;  // the vehicle's own name afterwards
  };
  const Case cases[] = {
      {"key N\nkey N\ntype Swift\nkey RETURN\n", "NEW", "Swift"},
      {"key N\nkey N\nkey RETURN\n", "Canceled", "Swift"},
      {"key N\nkey X\n", "NONE", "Swift"},
      {"key N\nkey D\n", "DEFAULT", nullptr},
  };
  int turns = 0;
  for (const Case& c : cases) {
    ClearPrintedLines();
    Keys(c.keys);
    EXPECT_EQ(game->Use(2), 1) << c.line;
    EXPECT_TRUE(Has(Lines(), c.line)) << c.line;
    EXPECT_EQ(Turns(), ++turns) << c.line;
    EXPECT_STREQ(pc().Vehicle->VName, c.name) << c.line;
  }
  // The own name is shown before it is changed again.
  ClearPrintedLines();
  SetOwnedString(&pc().Vehicle->VName, "Swift");
  Keys("key N\nkey X\n");
  game->Use(2);
  EXPECT_TRUE(Has(Lines(), "Current: Swift"));
  EXPECT_TRUE(Has(Lines(), "Default: Raft"));
}

// CCheckPos in a script: the script moves the party to another map, which
// frees the items of the old one.
int MoveToAnotherMap(CGame* game, CScriptEngine*, CScriptCommand*) {
  FreeItemList(game->ItemList);
  game->ItemList = new CVPList;
  game->ItemList->Init(8);
  delete game->QMap;
  game->QMap = new CQMap;
  game->QMap->Init(8, 6, 16);
  ++game->mapChanges;
  return 1;
}

TEST_F(ItemCommandsTest, ScriptRefusalsKeepABagShutAndAMapChangeLeavesTheItemAlone) {
  // The bag's script: its refusals keep it closed (no contents are made),
  // INC opens it.
  CGItem* bag = Ground(kBag, 1);
  bag->RefType = 3;
  bag->RefID2 = 50;
  struct Case {
    const char* state;
    bool opens;
  };
  const Case cases[] = {{"ERROR", false}, {"ABORT", false}, {"RESTART", false}, {"END", false}, {"INC", true}};
  for (const Case& c : cases) {
    Script(50, c.state);
    if (c.opens) Keys("key RETURN\n");  // leaves the menu
    EXPECT_EQ(game->UseItemContainer(bag, nullptr), 1) << c.state;
    EXPECT_EQ(bag->Contents != nullptr, c.opens) << c.state;
  }

  // A chest whose script moves the party: no treasure, a turn, and the
  // chest (gone with the old map) is not touched again.
  game->ScriptCommands[GetScriptCommandCode("CCheckPos")] = &MoveToAnotherMap;
  dir.Write("script51.dat", "SCRIPT: 2\n1 CCheckPos\n2 BREAK NORM\nEND\n");
  FreeItemList(game->ItemList);
  game->ItemList = new CVPList;
  game->ItemList->Init(8);
  delete game->QMap;
  game->QMap = new CQMap;
  ASSERT_EQ(game->QMap->Init(8, 6, 16), 1);
  CGItem* chest = Ground(kChest, 1);
  chest->RefType = 3;
  chest->RefID2 = 51;
  ClearPrintedLines();
  EXPECT_EQ(game->GetCmd(), 1);
  EXPECT_FALSE(Has(Lines(), "You gain"));
  EXPECT_EQ(Turns(), 1);
  EXPECT_EQ(ItemsOnMap(), 0);

  // A scroll on the map whose script moves the party: no use is counted on
  // the item left behind.
  D(kScroll).GScript = 51;
  D(kScroll).IScript = 0;
  D(kScroll).UseCharges = 1;
  Ground(kScroll, 1, 3, 2);
  Keys("key RIGHT\n");
  EXPECT_EQ(game->Use(0), 1);
  EXPECT_EQ(Turns(), 2);
  EXPECT_EQ(ItemsOnMap(), 0);
}

TEST_F(ItemCommandsTest, AScrollUsedOnTheMapSpendsItsOwnPiecesAndLeavesWhenUsedUp) {
  D(kScroll).GScript = 52;
  D(kScroll).IScript = 0;
  D(kScroll).Weight = 100;
  game->EncumbranceOn = 1;
  Give(kScroll, 2);  // the character's own scrolls weigh 200
  const int32_t weight = pc().Weight;
  CGItem* scroll = Ground(kScroll, 2, 3, 2);
  scroll->CurCharges = 1;
  Script(52, "NORM");
  Keys("key RIGHT\n");
  EXPECT_EQ(game->Use(0), 1);
  EXPECT_EQ(scroll->Quantity, 1);  // its last charge took a piece
  EXPECT_EQ(scroll->CurCharges, 3);
  EXPECT_EQ(pc().Weight, weight);
  EXPECT_EQ(Held(kScroll)->Quantity, 2);
  // Three more uses spend the last piece: it leaves the map.
  for (int i = 0; i < 3; ++i) {
    Keys("key RIGHT\n");
    EXPECT_EQ(game->Use(0), 1);
  }
  EXPECT_EQ(game->GetItemAt(3, 2, 0), nullptr);
  EXPECT_EQ(ItemsOnMap(), 0);
  EXPECT_EQ(pc().Weight, weight);
  EXPECT_EQ(Turns(), 4);
}

TEST_F(ItemCommandsTest, AStacksContentsMoveWithItAndNoContainerGoesIntoItself) {
  CGItem* bag = Give(kBag, 1);
  Keys("key RETURN\n");
  ASSERT_EQ(game->UseItemContainer(bag, nullptr), 1);
  auto* box = static_cast<CIContainer*>(bag->Contents);
  ASSERT_NE(box, nullptr);
  for (int i = 0; i < 2; ++i) {
    CGItem* raft = game->CreateContainerItem(box, 0, kRaftItem, 1);
    ASSERT_NE(raft, nullptr);
    raft->SetContents(kItemTypeVehicle, game->CreateVehicle(1));
  }
  CGVehicle* first = static_cast<CGVehicle*>(static_cast<CGItem*>(box->Contents->Get(0))->Contents);
  // The first raft moves with its vehicle; the inventory stack then holds
  // one, and the second stays in the bag with its own.
  Keys("key T\ntype 1\nkey RETURN\nkey T\ntype 1\nkey RETURN\nkey P\ntype 1\nkey RETURN\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->UseItemContainer(bag, nullptr), 1);
  ASSERT_NE(Held(kRaftItem), nullptr);
  EXPECT_EQ(Held(kRaftItem)->Quantity, 1);
  EXPECT_EQ(Held(kRaftItem)->Contents, first);
  EXPECT_TRUE(Has(Lines(), "You already carry one of these"));
  EXPECT_EQ(box->GetItemQty(kRaftItem), 1);
  EXPECT_NE(static_cast<CGItem*>(box->Contents->Get(0))->Contents, nullptr);
  // The bag is the first line of the inventory: it may not go into itself.
  EXPECT_TRUE(Has(Lines(), "You may not put a container into itself"));
  EXPECT_EQ(Held(kBag)->Quantity, 1);
}

}  // namespace
