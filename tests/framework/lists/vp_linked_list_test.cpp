// CVPLinkedList: 0-based positions from the head, removal at the ends, node moves.
#include "framework/lists/vp_linked_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/messages.h"

namespace {

// The lists under test hold plain addresses of elements of objects. Results can therefore be
// compared by pointer or turned back into numbers, and no item ever needs freeing, only the nodes.
class VPLinkedListTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPrintedLines(); }
  int objects[10] = {};
  void* Obj(int i) { return &objects[i]; }
  // The items in chain order, as object numbers.
  std::vector<int> Chain(const CVPLinkedList& list) {
    std::vector<int> order;
    // Subtracting the start of the array turns an item back into its index, which is valid only
    // for items made by Obj.
    for (CVPLLNode* node = list.GetHead(); node; node = node->next)
      order.push_back(static_cast<int>(static_cast<int*>(node->item) - objects));
    return order;
  }
  // 0 1 2 3 4 from the head.
  void Fill(CVPLinkedList& list) {
    // Each AddHead goes in front of the earlier ones, so counting down leaves 0 at the head.
    for (int i = 4; i >= 0; --i) ASSERT_EQ(list.AddHead(Obj(i)), 1);
  }
};

TEST_F(VPLinkedListTest, AddHeadAndGet) {
  CVPLinkedList list;
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.GetTail(), nullptr);
  Fill(list);
  EXPECT_EQ(Chain(list), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list.Get(0), Obj(0));
  EXPECT_EQ(list.Get(4), Obj(4));
  EXPECT_EQ(list.Get(5), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  ASSERT_NE(list.GetTail(), nullptr);
  EXPECT_EQ(list.GetTail()->item, Obj(4));
}

// Positions below 0 remove the head just as 0 does, whereas Get returns null for them. A position
// past the tail removes nothing.
TEST_F(VPLinkedListTest, RemoveByPosition) {
  struct Case {
    int pos;
    int removed;  // object number, -1 for none
    std::vector<int> left;
  };
  const Case kCases[] = {
      {-3, 0, {1, 2, 3, 4}}, {0, 0, {1, 2, 3, 4}}, {2, 2, {0, 1, 3, 4}}, {4, 4, {0, 1, 2, 3}}, {5, -1, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : kCases) {
    CVPLinkedList list;
    Fill(list);
    void* item = list.Remove(c.pos);
    EXPECT_EQ(item, c.removed < 0 ? nullptr : Obj(c.removed)) << c.pos;
    EXPECT_EQ(Chain(list), c.left) << c.pos;
  }
  CVPLinkedList empty;
  EXPECT_EQ(empty.Remove(0), nullptr);
  CVPLinkedList one;
  ASSERT_EQ(one.AddHead(Obj(7)), 1);
  EXPECT_EQ(one.Remove(0), Obj(7));
  // Taking out the only node has to clear both ends, or the tail would still name a node that has
  // left the list.
  EXPECT_EQ(one.GetHead(), nullptr);
  EXPECT_EQ(one.GetTail(), nullptr);
}

TEST_F(VPLinkedListTest, AddPosAppendsAfterTheGivenNode) {
  CVPLinkedList list;
  ASSERT_EQ(list.AddPos(Obj(1), nullptr), 1);  // no after-node: the head
  ASSERT_EQ(list.AddPos(Obj(2), list.GetTail()), 1);
  ASSERT_EQ(list.AddPos(Obj(3), list.GetTail()), 1);
  ASSERT_EQ(list.AddPos(Obj(0), nullptr), 1);
  EXPECT_EQ(Chain(list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(PrintedLines().empty());
}

// Adding after position 1 makes the new node the tail: 2, 3 and 4 leave the chain and a warning is
// printed. InsertNode, by contrast, keeps the successors.
TEST_F(VPLinkedListTest, AddPosBeforeTheTailDropsTheFormerSuccessors) {
  CVPLinkedList list;
  Fill(list);
  // The dropped nodes are freed (the leak checker of the sanitizer build
  // watches this); their items are not touched.
  ASSERT_EQ(list.AddPos(Obj(9), list.GetNode(1, 0)), 1);
  EXPECT_EQ(Chain(list), (std::vector<int>{0, 1, 9}));
  EXPECT_EQ(list.GetTail()->next, nullptr);
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"WARNING (CVPLinkedList::AddPos): Next exists"});
}

// The second argument of GetNode decides whether the node is unlinked (1) or only looked up (0). A
// negative position gives the head; one past the tail gives null and leaves the chain as it was.
TEST_F(VPLinkedListTest, GetNodeUnlinksAndInsertNodeRelinks) {
  CVPLinkedList list;
  Fill(list);
  EXPECT_EQ(list.GetNode(5, 1), nullptr);
  EXPECT_EQ(Chain(list), (std::vector<int>{0, 1, 2, 3, 4}));
  CVPLLNode* head = list.GetNode(-2, 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->item, Obj(0));

  CVPLLNode* node = list.GetNode(2, 1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->item, Obj(2));
  EXPECT_EQ(Chain(list), (std::vector<int>{0, 1, 3, 4}));
  ASSERT_NE(node->next, nullptr);  // its own link is left as it was
  EXPECT_EQ(node->next->item, Obj(3));

  // The node still points at 3 from its old place, so InsertNode must reset that link; otherwise
  // the chain would run 3, 4, 2 and back to 3.
  ASSERT_EQ(list.InsertNode(node, list.GetTail()), 1);
  EXPECT_EQ(Chain(list), (std::vector<int>{0, 1, 3, 4, 2}));
  CVPLLNode* first = list.GetNode(0, 1);
  EXPECT_EQ(Chain(list), (std::vector<int>{1, 3, 4, 2}));
  // Position 1 of 1 3 4 2 is item 3, so 0 lands between 3 and 4.
  ASSERT_EQ(list.InsertNode(first, list.GetNode(1, 0)), 1);
  EXPECT_EQ(Chain(list), (std::vector<int>{1, 3, 0, 4, 2}));
  CVPLLNode* last = list.GetNode(4, 1);
  // Without an after-node the node becomes the new head.
  ASSERT_EQ(list.InsertNode(last, nullptr), 1);
  EXPECT_EQ(Chain(list), (std::vector<int>{2, 1, 3, 0, 4}));
  EXPECT_EQ(list.InsertNode(nullptr, nullptr), 0);
}

// After RemoveAll the list can be filled again. Detach empties it without freeing the nodes, which
// then belong to the caller.
TEST_F(VPLinkedListTest, RemoveAllAndDetach) {
  CVPLinkedList list;
  Fill(list);
  list.RemoveAll();
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(list.Get(0), nullptr);

  Fill(list);
  CVPLLNode* chain = list.Detach();
  EXPECT_EQ(list.GetHead(), nullptr);
  int count = 0;
  while (chain) {
    // The link must be read before the delete, as the node is gone afterwards.
    CVPLLNode* next = chain->next;
    delete chain;
    chain = next;
    ++count;
  }
  EXPECT_EQ(count, 5);
}

}  // namespace
