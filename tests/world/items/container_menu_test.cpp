// The container menu: its screen and the moves between a container and the
// active character's inventory, by the keys a player types.
#include <algorithm>

#include "framework/lists/vp_linked_list.h"
#include "world/item_fixture.h"

namespace {

// Drives the container menu as a player would: the tests queue key text, call the game's menu
// routines and check the result, the printed lines and what the box and the inventory hold
// afterwards. The answers must be queued before the call, since the routine reads them as it
// prompts. The box is a fixture member, so each test starts with a new one, created in SetUp. Put
// adds at the head, so the stack put last is number 1 in the lists the player picks from.
class ContainerMenu : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    ASSERT_EQ(box.Create(), 1);
  }
  // A stack put into the box as its new first entry.
  CGItem* Put(uint16_t id, int32_t n) {
    // The 0 is the capacity and means no weight limit, so the box can be stocked whatever the
    // items weigh.
    CGItem* stack = game->CreateContainerItem(&box, 0, id, n);
    EXPECT_NE(stack, nullptr);
    return stack;
  }
  // The box's stacks by name, first to last.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (CVPLLNode* node = box.Contents->GetHead(); node; node = node->next)
      names.push_back(static_cast<CGItem*>(node->item)->Def->Name);
    return names;
  }
  CIContainer box;
};

TEST_F(ContainerMenu, TheMenuShowsTakeAndDestroyOnlyWhereAllowed) {
  const std::vector<std::string> common = {"L: List content", "P: Put in content", "C: Combine items",
                                           "S: Split items",  "R: Reorder item",   "M: Display menu",
                                           "(<RETURN> to exit)"};
  // The default options: T takes (the contents are listed), D ends the menu.
  Keys("key T\ntype 0\nkey RETURN\nkey D\n");
  ClearPrintedLines();
  EXPECT_EQ(game->UseContainer(&box, 0, 0, nullptr), 1);
  std::vector<std::string> lines = Lines();
  for (const std::string& text : common) EXPECT_TRUE(Has(lines, text)) << text;
  EXPECT_TRUE(Has(lines, "T: Take from content"));
  EXPECT_FALSE(Has(lines, "D: Destroy item"));
  EXPECT_TRUE(Has(lines, "Option? Take")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Option (M for menu)? ")) << testing::PrintToString(lines);
  // After a command the short prompt appears; D is not offered by this menu, so it ends it there
  // without a Destroy echo.
  EXPECT_FALSE(Has(lines, "Option (M for menu)? Destroy"));
  // A vehicle hold allows both; M shows the menu again.
  CGVehicle raft;
  raft.Def = RecordAt<CGVehicleDef>(game->VehicleDefs, 1);
  // M repeats the menu, D asks for a stack, 0 picks none, and the last RETURN leaves.
  Keys("key M\nkey D\ntype 0\nkey RETURN\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->UseVehicleContainer(&raft), 1);
  lines = Lines();
  EXPECT_TRUE(Has(lines, "T: Take from content"));
  EXPECT_TRUE(Has(lines, "D: Destroy item"));
  EXPECT_TRUE(Has(lines, "Option? Menu")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Option? Destroy")) << testing::PrintToString(lines);
  // One showing on entry and one for M: the menu is not printed again after Destroy.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "D: Destroy item"), 2);
  // The definition belongs to the game's table and was only lent to this local raft. Unhooked
  // here, it is out of reach when the raft is destroyed.
  raft.Def = nullptr;
}

TEST_F(ContainerMenu, PuttingMovesWhatFitsAndKeepsTheReadiedWeapon) {
  D(kArrow).Weight = 1000;
  Give(kArrow, 5);
  Keys("type 1\nkey RETURN\ntype 5\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->PutInContainer(&box, 3000, 1), 1);
  EXPECT_TRUE(Has(Lines(), "You own 5; move how many? 5")) << testing::PrintToString(Lines());
  // Five arrows weigh 5000 against a capacity of 3000; the 2000 too much, at 1000 each, keeps 2 in
  // hand and lets 3 go.
  EXPECT_TRUE(Has(Lines(), "Could not put 2 Arrow (too heavy)"));
  EXPECT_EQ(Held(kArrow)->Quantity, 2);
  EXPECT_EQ(box.GetItemQty(kArrow), 3);
  EXPECT_EQ(box.Weight, 3000);
  auto* stored = static_cast<CGItem*>(box.Contents->GetHead()->item);
  EXPECT_NE(stored->ItemFlags & CGItem::kSecCheck, 0);  // the mark of an unsafe place
  // The readied bow: the last piece stays, part of a stack of two may go.
  Give(kBow, 1);
  pc().Weapon = kBow;
  // The bow is number 2, after the 2 arrows still held. No amount is queued because the refusal
  // comes at the pick, and capacity 0 rules out weight as its cause.
  Keys("type 2\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->PutInContainer(&box, 0, 0), 1);
  EXPECT_TRUE(Has(Lines(), "In use!  You may not move this item."));
  EXPECT_EQ(Held(kBow)->Quantity, 1);
  Give(kBow, 1);
  // With two bows the amount is asked for, and 1 may go since one piece stays behind for the
  // readied weapon.
  Keys("type 2\nkey RETURN\ntype 1\nkey RETURN\n");
  EXPECT_EQ(game->PutInContainer(&box, 0, 0), 1);
  EXPECT_EQ(Held(kBow)->Quantity, 1);
  EXPECT_EQ(box.GetItemQty(kBow), 1);
}

TEST_F(ContainerMenu, TakingUpToTheLargestStackGivesFullCharges) {
  D(kTorch).Max = 4;
  CGItem* torches = Put(kTorch, 10);
  torches->CurCharges = 7;
  Keys("type 1\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->TakeFromContainer(&box, 0), 1);
  EXPECT_TRUE(Has(Lines(), "0: None"));
  EXPECT_TRUE(Has(Lines(), "1: 10 Torch"));
  // The definition's Max of 4 caps the move, so 10 - 4 = 6 torches remain in the box.
  EXPECT_EQ(Held(kTorch)->Quantity, 4);
  EXPECT_EQ(Held(kTorch)->CurCharges, 50);
  EXPECT_EQ(torches->Quantity, 6);
  // The partly used torch is the one left behind: the box keeps its 7 charges while the taken
  // pieces arrive with the full 50.
  EXPECT_EQ(torches->CurCharges, 7);
}

TEST_F(ContainerMenu, SplittingTakesOneToOneLessThanTheStack) {
  Put(kGold, 5);
  Put(kArrow, 2);
  struct Case {
    const char* keys;
    int result;
    const char* line;
    std::vector<std::string> names;
  };
  // The cases share one box and run in order, so each starts from the names the one before left.
  // Splitting 4 off the 5 gold puts the new stack at the head and leaves 1 in the old one, now
  // number 3, which is why the last case finds it too small to split.
  const Case cases[] = {
      {"type 2\nkey RETURN\ntype 5\nkey RETURN\n", 1, "You may only split up to 4", {"Arrow", "Gold"}},
      {"type 2\nkey RETURN\ntype 0\nkey RETURN\n", 0, "How many of 5? 0", {"Arrow", "Gold"}},
      {"type 2\nkey RETURN\ntype 4\nkey RETURN\n", 1, "How many of 5? 4", {"Gold", "Arrow", "Gold"}},
      {"type 3\nkey RETURN\n", 1, "You may only split an item with a quantity of 2 or more", {"Gold", "Arrow", "Gold"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    ClearPrintedLines();
    EXPECT_EQ(game->SplitContainerItem(&box), c.result);
    EXPECT_TRUE(Has(Lines(), c.line)) << testing::PrintToString(Lines());
    EXPECT_EQ(Names(), c.names);
  }
  // Splitting only divides: 4 + 1 is still the 5 put in.
  EXPECT_EQ(box.GetItemQty(kGold), 5);
}

TEST_F(ContainerMenu, ReorderingPutsTheStackAtTheTargetNumber) {
  struct Case {
    const char* keys;
    std::vector<std::string> names;
    bool none;
  };
  // Each case works on the order the previous one left. The target is the number the stack has
  // afterwards: moving Sword from 2 to 4 makes it last of four. Equal numbers change nothing. With
  // four stacks, target 5 and source 6 are out of range and give None, the bad source before any
  // target is asked for.
  const Case cases[] = {
      {"type 4\nkey RETURN\ntype 2\nkey RETURN\n", {"Arrow", "Sword", "Bow", "Axe"}, false},
      {"type 2\nkey RETURN\ntype 4\nkey RETURN\n", {"Arrow", "Bow", "Axe", "Sword"}, false},
      {"type 3\nkey RETURN\ntype 3\nkey RETURN\n", {"Arrow", "Bow", "Axe", "Sword"}, false},
      {"type 1\nkey RETURN\ntype 5\nkey RETURN\n", {"Arrow", "Bow", "Axe", "Sword"}, true},
      {"type 6\nkey RETURN\n", {"Arrow", "Bow", "Axe", "Sword"}, true},
      {"type 4\nkey RETURN\ntype 1\nkey RETURN\n", {"Sword", "Arrow", "Bow", "Axe"}, false},
  };
  for (uint16_t id : {kSword, kAxe, kBow, kArrow}) Put(id, 1);
  ASSERT_EQ(Names(), (std::vector<std::string>{"Arrow", "Bow", "Axe", "Sword"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    ClearPrintedLines();
    EXPECT_EQ(game->ReorderContainerItem(&box), 1);
    EXPECT_EQ(Names(), c.names);
    const std::vector<std::string> lines = Lines();
    // The whole line must equal None, so a list entry such as "0: None" would not count.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "None") != lines.end(), c.none) << testing::PrintToString(lines);
  }
}

TEST_F(ContainerMenu, CombiningJoinsTwoStacksOfOneItemOnly) {
  Put(kArrow, 3);
  Put(kGold, 1);
  Put(kArrow, 2);
  // The box now reads 2 arrows, 1 gold, 3 arrows, so 1 and 2 differ in type. A refused pair also
  // returns 1; only the message tells it from success.
  Keys("type 1\nkey RETURN\ntype 2\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->CombineContainerItem(&box), 1);
  EXPECT_TRUE(Has(Lines(), "You may not combine these items; they must be the same type"));
  Keys("type 1\nkey RETURN\ntype 1\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->CombineContainerItem(&box), 1);
  EXPECT_TRUE(Has(Lines(), "You must choose different items of the same type"));
  Keys("type 1\nkey RETURN\ntype 3\nkey RETURN\n");
  ClearPrintedLines();
  EXPECT_EQ(game->CombineContainerItem(&box), 1);
  EXPECT_TRUE(Has(Lines(), "Source:"));
  EXPECT_TRUE(Has(Lines(), "Destination:"));
  // The source, number 1, leaves the list and the destination keeps its place behind the gold, now
  // with 2 + 3 arrows.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Gold", "Arrow"}));
  EXPECT_EQ(box.GetItemQty(kArrow), 5);
}

}  // namespace
