// A character's morale, point-counter modifiers and resistances: the numbers
// of their rules, the displayed lines and the pool bookkeeping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/characters/pc_morale.h"
#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/characters/resistance_groups.h"
#include "data/definitions/item_res_def.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "support/engine_globals.h"

namespace {

// The helpers write and read the morale categories as plain 16-bit numbers, so that the tests can
// state them as lists.
class Modifiers : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetEngineGlobals(); }
  // Replaces the character's array with one of exactly values.size() elements. The old one is
  // deleted first, so the function can be called again on the same character.
  static void SetCategories(CPCObject& pc, const std::vector<int16_t>& values) {
    delete pc.MoraleCategories;
    pc.MoraleCategories = new CFixedArray;
    pc.MoraleCategories->Init(static_cast<uint32_t>(values.size()), sizeof(int16_t));
    for (size_t i = 0; i < values.size(); ++i) static_cast<int16_t*>(pc.MoraleCategories->data)[i] = values[i];
  }
  // Returns a copy, which later changes to the character do not touch. The character must already
  // have its array.
  static std::vector<int16_t> Categories(const CPCObject& pc) {
    auto* c = static_cast<int16_t*>(pc.MoraleCategories->data);
    return std::vector<int16_t>(c, c + pc.MoraleCategories->count);
  }
};

TEST_F(Modifiers, MoraleFollowsItsRules) {
  // The category, amount and cap are used by Add alone; the rows for Update and Use leave them at
  // 0.
  struct Case {
    const char* what;
    int16_t total;
    std::vector<int16_t> before;
    int op;  // 0 Update, 1 Add, 2 Use
    int32_t category;
    int16_t amount, cap;
    int result;
    int16_t totalAfter;
    std::vector<int16_t> after;
  };
  // Update fits the categories to the total: 30 + 30 is 60 against 40, so each becomes 30 x 40 /
  // 60 = 20. When they add up to less, the total drops to their sum instead, 10 + 5 = 15, and the
  // result is 0. Add stops at the cap, 8 + 5 giving 10 and not 13, but does not cut 12 down to it.
  // Use returns the points it spent and leaves the categories alone.
  const Case cases[] = {
      {"scaled down by a third", 40, {30, 30}, 0, 0, 0, 0, 1, 40, {20, 20}},
      {"categories below the total lower it", 50, {10, 5}, 0, 0, 0, 0, 0, 15, {10, 5}},
      {"sums past 16 bits are no wrap", 30000, {30000, 30000}, 0, 0, 0, 0, 1, 30000, {15000, 15000}},
      {"capped add", 8, {8}, 1, 0, 5, 10, 1, 10, {10}},
      {"above the cap adds nothing", 12, {12}, 1, 0, 5, 10, 1, 12, {12}},
      {"a category out of range", 0, {0}, 1, 1, 5, 0, 0, 0, {0}},
      {"an amount below 1", 0, {0}, 1, 0, 0, 0, 0, 0, {0}},
      {"use of 5 spends 1", 5, {5}, 2, 0, 0, 0, 1, 4, {5}},
      {"use of 200 spends the maximum", 200, {200}, 2, 0, 0, 0, 5, 195, {200}},
  };
  // Use is called on an object, while Update and Add are static.
  CPCMorale settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPCObject pc;
    pc.Morale = c.total;
    SetCategories(pc, c.before);
    int r = c.op == 0   ? CPCMorale::Update(&pc)
            : c.op == 1 ? CPCMorale::Add(&pc, c.category, c.amount, c.cap)
                        : settings.Use(&pc);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(pc.Morale, c.totalAfter);
    EXPECT_EQ(Categories(pc), c.after);
  }
}

TEST_F(Modifiers, MoraleLinesAreExact) {
  CPCObject pc;
  pc.Morale = 40;
  SetCategories(pc, {30, 30});
  ClearPrintedLines();
  // Category 1 is the second one, and a cap of 0 sets no limit. Fitting 30 and 30 to the total of
  // 40 gives 20 and 20; with the 3 points the line below reads 43 (20 23).
  EXPECT_EQ(CPCMorale::Add(&pc, 1, 3, 0), 1);
  EXPECT_EQ(CPCMorale::Add(&pc, 4, 3, 0), 0);
  EXPECT_EQ(CPCMorale::Add(&pc, 0, -2, 0), 0);
  EXPECT_EQ(CPCMorale::Display(&pc), 1);
  // With a total of 0 the line leaves out the list of categories.
  pc.Morale = 0;
  CPCMorale::Display(&pc);
  const std::vector<std::string> expected = {
      "You have gained 3 points of morale (category 1)",
      "ERROR (CPCMorale::Add): Category out of range (selection 4, range 0-2)",
      "ERROR (CPCMorale::Add): Amount must be 1 or greater (given: -2)",
      "Morale: 43 (20 23)",
      "Morale: 0",
  };
  std::vector<std::string> got = PrintedLines();
  // An empty last entry is dropped so that only real lines are compared.
  if (!got.empty() && got.back().empty()) got.pop_back();
  EXPECT_EQ(got, expected);
  EXPECT_EQ(CPCMorale::Clear(&pc), 1);
  EXPECT_EQ(Categories(pc), (std::vector<int16_t>{0, 0}));
}

TEST_F(Modifiers, PointCountersGiveTheirPointsAndLeaveWhenSpent) {
  CPointCounterModList list;
  EXPECT_EQ(AddReplacePointCM(&list, 1, 7, 6, 2), 1);  // ALL, 6 points, 2 a roll
  EXPECT_EQ(ApplyPointCMList(&list, 2), 0);            // not to armour class
  // Three rolls at 2 points each use up the 6 points, and the spent entry takes itself off the
  // list.
  for (int roll = 0; roll < 3; ++roll) EXPECT_EQ(ApplyPointCMList(&list, 3), 2);
  EXPECT_EQ(list.Head, nullptr);
  // Replacing by group: the size decides at equal use maxima.
  struct Case {
    int16_t points;
    uint8_t useMax;
    int result;
    int16_t stored;
  };
  // The result is 1 for added, 2 for replaced and 3 for kept. The use maximum is compared first: 9
  // points at 1 a roll lose to -4 at 2, while 1 point at 3 a roll wins. At equal maxima the size
  // without its sign decides, so -4 replaces 3 and 2 does not replace -4.
  const Case cases[] = {{3, 2, 1, 3}, {-4, 2, 2, -4}, {2, 2, 3, -4}, {9, 1, 3, -4}, {1, 3, 2, 1}};
  CPointCounterModList group;
  for (const Case& c : cases) {
    EXPECT_EQ(AddReplacePointCM(&group, 3, 5, c.points, c.useMax), c.result) << c.points;
    EXPECT_EQ(group.Head->Points, c.stored);
  }
  EXPECT_EQ(AddReplacePointCM(&group, 4, 6, -3, 1), 1);
  EXPECT_EQ(group.Head->Next->GroupID, 6);  // at the end of the chain
  // The entries hold 1 and -3, a size of 4 together. Under a cap of 6 only 2 of the 5 points fit;
  // with group 6 left out, 6 - 1 leaves room for all 5; a cap of 4 leaves none.
  EXPECT_EQ(CapPointCMValue(&group, 5, 6, 0), 2);
  EXPECT_EQ(CapPointCMValue(&group, 5, 6, 6), 5);
  EXPECT_EQ(CapPointCMValue(&group, 5, 4, 0), 0);
  ClearPrintedLines();
  group.DisplayNumbered();
  group.Display();
  EXPECT_EQ(PrintedLines()[0], "0: MT: AB  GR: 5  PTS: 1  UM: 3");
  EXPECT_EQ(PrintedLines()[1], "1: MT: FORT  GR: 6  PTS: -3  UM: 1");
  EXPECT_EQ(PrintedLines()[2], "Point modifiers:");
  EXPECT_EQ(PrintedLines()[3], " Type: AB  Points: 1  Use Max: 3");
  EXPECT_EQ(RemovePointCMByPoints(&group, -2), 2);
  EXPECT_EQ(RemovePointCMByPoints(&group, -3), 1);
  // The negative entry is already gone, so nothing matches and the result is 2; the next call
  // removes the last entry and returns 1.
  EXPECT_EQ(RemovePointCMBySign(&group, -1), 2);
  EXPECT_EQ(RemovePointCMBySign(&group, 1), 1);
  EXPECT_EQ(group.Head, nullptr);
  EXPECT_EQ(GetPointCMTypeName(9), std::string("UNDEF"));
}

TEST_F(Modifiers, PoolsCountTheirUsersAndNeverOutliveThem) {
  CPCResList list;
  CPCResEntry* pool = list.AddPointPool(20);
  CPCResEntry* a = list.AddPointDef(3, 50, 2, 0, pool);
  CPCResEntry* b = list.AddPointDef(4, 50, 2, 0, pool);
  ASSERT_TRUE(a && b);
  // In a pool entry the ID holds the number of entries that draw on it.
  EXPECT_EQ(pool->ID, 2);
  EXPECT_EQ(RemoveDecRefUsage(&list, a), 1);
  EXPECT_EQ(pool->ID, 1);
  // Positions count from 1 and new entries go in at the front, so the remaining user is first and
  // the pool second.
  EXPECT_EQ(list.GetIndex(pool), 2);
  // The last user takes the pool with it, so the list ends up empty.
  EXPECT_EQ(RemoveDecRefUsage(&list, b), 1);
  EXPECT_EQ(list.Head, nullptr);

  // A weaker entry is refused; a stronger one with the pool's tag takes the
  // pool and its users with it; the pool handed in is kept when it was the
  // replaced entry's own.
  pool = list.AddPointPool(10);
  ASSERT_NE(list.AddPointDef(3, 60, 1, 9, pool), nullptr);
  // A chance of 50 is weaker than the 60 already there for the same resistance and tag.
  EXPECT_EQ(list.AddPointDef(3, 50, 1, 9, pool), nullptr);
  CPCResEntry* again = list.AddPointDef(3, 70, 1, 9, pool);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Pool, pool);
  // The count is still 1: the replaced entry gave up its use and the new one took it.
  EXPECT_EQ(pool->ID, 1);
  CPCResEntry* other = list.AddPointPool(5);
  // From here on the pointers pool and again are dead, since both entries were removed with the
  // replacement.
  CPCResEntry* moved = list.AddPointDef(3, 80, 1, 9, other);
  ASSERT_NE(moved, nullptr);
  // The old pool went with its user: only the new entry and its pool are left.
  EXPECT_EQ(list.GetAt(1), moved);
  EXPECT_EQ(list.GetAt(2), other);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetPoolPoints(0), 25);
  SetPCResTRID(other, 9);
  EXPECT_EQ(list.GetPoolPoints(9), 0);
  // Removing a pool by the plain routine takes its users too.
  EXPECT_EQ(list.Remove(other), 1);
  EXPECT_EQ(list.Head, nullptr);
  // The results fit the room between the first and third numbers, taken at 5 a point and held to
  // the second: 20 / 5 is 4, held to 3; 12 / 5 is 2; no room gives 0.
  EXPECT_EQ(GetPCResChargeUse(10, 3, 30), 3);
  EXPECT_EQ(GetPCResChargeUse(10, 3, 22), 2);
  EXPECT_EQ(GetPCResChargeUse(10, 3, 10), 0);
}

TEST_F(Modifiers, ResistanceLinesAreExact) {
  CPCResList list;
  CPCResEntry* pool = list.AddPointPool(12);
  SetPCResTRID(pool, 4);
  list.AddPointDef(6, 90, 3, 0, pool);
  // Without a pool the third number is the entry's own points and each use costs 1. With a pool,
  // as in the line above, it is the cost of a use and the points shown are the pool's.
  list.AddPointDef(7, 40, 5, 2, nullptr);
  // The charges and the replacement item are 0 here, and the displayed line leaves both out.
  list.AddItem(8, 100, 21, 0, 0);
  list.AddItem(9, 75, 22, 2, 23);
  ClearPrintedLines();
  // The newest entry is listed first, so the expected lines run in the reverse order of the calls
  // above.
  list.Display();
  list.DisplayCharges();
  const std::vector<std::string> expected = {
      "ITEM: ResID: 9  Chance: 75  ID: 22  Charges: 2  RepItem: 23",
      "ITEM: ResID: 8  Chance: 100  ID: 21",
      "POINTDEF: ResID: 7  Chance: 40  UsePoints: 1  Points: 5  TRID: 2",
      "POINTDEF: ResID: 6  Chance: 90  UsePoints: 3  Points: 12 (pool)",
      "POINTPOOL: Points: 12  TRID: 4",
      "Charge-based resistances:",
      " Type: 7  Chance: 40  Points: 1 5",
      " Type: 6  Chance: 90  Points: 3 12 (pool)",
  };
  std::vector<std::string> got = PrintedLines();
  if (!got.empty() && got.back().empty()) got.pop_back();
  EXPECT_EQ(got, expected);
  // This removes both point entries and their pool, leaving only the two items.
  EXPECT_EQ(list.RemoveChargeRes(), 1);
  EXPECT_EQ(list.RemoveByItemID(22), 1);
  EXPECT_EQ(list.GetAt(1)->ResID, 8);
  EXPECT_EQ(list.GetAt(2), nullptr);
}

TEST_F(Modifiers, AnItemAddsItsResistanceOrItsGroup) {
  CGItemDef def;
  def.DefID = 5;
  def.IFlags |= CGItemDef::kOwnsRes;
  def.Res = new ItemResDef;
  // The flag makes ResID a position in the group table instead of a resistance: 2 picks the group
  // with resistances 3 and 4.
  def.Res->Flags = ItemResDef::kGroup;
  def.Res->ResID = 2;
  def.Res->Charges = 1;
  def.Res->RepairItem = 6;
  CGItem item;
  item.Init(5, &def);
  CVPList groups;
  // Slot 1 stays empty and slot 3 gets an array without elements, for two of the error cases
  // below.
  groups.Init(3);
  auto* group = new CFixedArray;
  group->Init(2, sizeof(ResGroupEntry));
  static_cast<ResGroupEntry*>(group->data)[0] = {3, 75};
  static_cast<ResGroupEntry*>(group->data)[1] = {4, 50};
  groups.Set(2, group);
  groups.Set(3, new CFixedArray);
  // Starts as null: the call makes the list when it has something to add, and the test deletes it
  // at the end.
  CPCResList* list = nullptr;
  ClearPrintedLines();
  EXPECT_EQ(CheckAddItemPCRes(&list, &item, &groups), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FindByResID(3)->Chance, 75);
  EXPECT_EQ(list->FindByResID(4)->RepItem, 6);
  // Errors: no table, no group, an empty group.
  EXPECT_EQ(CheckAddItemPCRes(&list, &item, nullptr), 0);
  def.Res->ResID = 1;
  EXPECT_EQ(CheckAddItemPCRes(&list, &item, &groups), 0);
  def.Res->ResID = 3;
  EXPECT_EQ(CheckAddItemPCRes(&list, &item, &groups), 0);
  const std::vector<std::string> expected = {
      "ERROR (CheckAddItemPCRes): Missing PC resistance table for item 5",
      "ERROR (CheckAddItemPCRes): Missing resistance table entry 1 for item 5",
      "ERROR (CheckAddItemPCRes): Invalid size 0 in resistance table entry 3 for item 5",
  };
  std::vector<std::string> got = PrintedLines();
  if (!got.empty() && got.back().empty()) got.pop_back();
  EXPECT_EQ(got, expected);
  // A held item adds nothing; the last piece gone takes its entries.
  item.Quantity = 1;
  // ResID still names the empty group, yet the result is 1 and no error follows: the quantity is
  // looked at before the group.
  EXPECT_EQ(CheckAddItemPCRes(&list, &item, &groups), 1);
  EXPECT_EQ(RemoveItemPCRes(list, &item), &item);
  EXPECT_NE(list->Head, nullptr);
  item.Quantity = 0;
  // The entries came from group 2 while ResID now says 3, so the removal goes by the item and not
  // by its group.
  RemoveItemPCRes(list, &item);
  EXPECT_EQ(list->Head, nullptr);
  delete list;
  // The table holds plain pointers, so the arrays are deleted here, through their real type.
  delete static_cast<CFixedArray*>(groups.Get(2));
  delete static_cast<CFixedArray*>(groups.Get(3));
}

}  // namespace
