// CFixedArray and the routines that free lists of them.
#include "framework/lists/fixed_array.h"

#include <gtest/gtest.h>

#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"

namespace {

TEST(FixedArray, InitMakesAZeroedBlock) {
  CFixedArray array;
  EXPECT_EQ(array.count, 0u);
  EXPECT_EQ(array.data, nullptr);
  auto* values = static_cast<int32_t*>(array.Init(5, sizeof(int32_t)));
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(array.data, values);
  EXPECT_EQ(array.count, 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], 0);
  values[4] = 9;
  // A second Init replaces the block.
  auto* again = static_cast<uint8_t*>(array.Init(3, 1));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(array.count, 3u);
  EXPECT_EQ(again[2], 0);
  EXPECT_NE(array.Init(0, 4), nullptr);
  EXPECT_EQ(array.count, 0u);
  // A block that cannot exist fails cleanly.
  EXPECT_EQ(array.Init(0xFFFFFFFFu, SIZE_MAX / 2), nullptr);
  EXPECT_EQ(array.count, 0u);
  EXPECT_EQ(array.data, nullptr);
}

// Run under the address sanitizer these show that every block and record is freed.
TEST(FixedArray, FreeArrayVPListFreesItemsTheirDataAndTheList) {
  FreeArrayVPList(nullptr);
  auto* list = new CVPList;
  ASSERT_EQ(list->Init(4), 1);
  for (int32_t pos : {1, 3}) {
    auto* item = new CFixedArray;
    ASSERT_NE(item->Init(8, 2), nullptr);
    list->Set(pos, item);
  }
  FreeArrayVPList(list);
}

TEST(FixedArray, FreeArrayVPIListFreesItemsTheirDataAndTheList) {
  FreeArrayVPIList(nullptr);
  auto* list = new CVPIList;
  ASSERT_EQ(list->Init(3, 0), 1);
  for (int32_t pos : {0, 2}) {
    auto* item = new CFixedArray;
    ASSERT_NE(item->Init(4, 4), nullptr);
    list->Set(pos, static_cast<uint16_t>(pos + 1), item);
  }
  FreeArrayVPIList(list);
}

}  // namespace
