// CVPILinkedList: tail appends and removal by ID.
#include "framework/lists/vpi_linked_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<uint16_t, void*>> Chain(const CVPILinkedList& list) {
  std::vector<std::pair<uint16_t, void*>> entries;
  for (CVPILLNode* node = list.GetHead(); node; node = node->next) entries.emplace_back(node->id, node->item);
  return entries;
}

TEST(VPILinkedList, AddAppendsAtTheTail) {
  int a = 0, b = 0, c = 0;
  CVPILinkedList list;
  ASSERT_EQ(list.Add(5, &a), 1);
  ASSERT_EQ(list.Add(2, &b), 1);
  ASSERT_EQ(list.Add(5, &c), 1);
  using Entries = std::vector<std::pair<uint16_t, void*>>;
  EXPECT_EQ(Chain(list), (Entries{{5, &a}, {2, &b}, {5, &c}}));
}

TEST(VPILinkedList, RemoveTakesTheFirstNodeWithTheID) {
  int a = 0, b = 0, c = 0, d = 0;
  using Entries = std::vector<std::pair<uint16_t, void*>>;
  CVPILinkedList list;
  list.Add(5, &a);
  list.Add(2, &b);
  list.Add(5, &c);
  list.Add(8, &d);
  EXPECT_EQ(list.Remove(5), &a);  // the one nearer the head, at the head
  EXPECT_EQ(Chain(list), (Entries{{2, &b}, {5, &c}, {8, &d}}));
  EXPECT_EQ(list.Remove(8), &d);  // at the tail
  EXPECT_EQ(Chain(list), (Entries{{2, &b}, {5, &c}}));
  ASSERT_EQ(list.Add(9, &a), 1);  // the tail link was mended
  EXPECT_EQ(Chain(list), (Entries{{2, &b}, {5, &c}, {9, &a}}));
  EXPECT_EQ(list.Remove(5), &c);  // in the middle
  EXPECT_EQ(list.Remove(5), nullptr);
  EXPECT_EQ(list.Remove(3), nullptr);
  EXPECT_EQ(Chain(list), (Entries{{2, &b}, {9, &a}}));
  EXPECT_EQ(list.Remove(2), &b);
  EXPECT_EQ(list.Remove(9), &a);  // the last node: the list is empty again
  ASSERT_EQ(list.Add(4, &d), 1);
  EXPECT_EQ(Chain(list), (Entries{{4, &d}}));
  CVPILinkedList empty;
  EXPECT_EQ(empty.Remove(1), nullptr);
}

TEST(VPILinkedList, DetachHandsOutTheChain) {
  int a = 0;
  CVPILinkedList list;
  list.Add(1, &a);
  list.Add(2, &a);
  CVPILLNode* chain = list.Detach();
  EXPECT_EQ(list.GetHead(), nullptr);
  ASSERT_EQ(list.Add(3, &a), 1);  // a list emptied so starts a new chain
  ASSERT_NE(list.GetHead(), nullptr);
  EXPECT_EQ(list.GetHead()->id, 3);
  EXPECT_EQ(list.GetHead()->next, nullptr);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->id, 1);
  ASSERT_NE(chain->next, nullptr);
  EXPECT_EQ(chain->next->id, 2);
  delete chain->next;
  delete chain;
}

}  // namespace
