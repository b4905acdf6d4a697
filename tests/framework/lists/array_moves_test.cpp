// Moving one entry inside an array and closing an empty slot.
#include "framework/lists/array_moves.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Moves one entry to another index while the entries between shift by one, and closes a hole in an
// array of pointers. The calls work in place on a caller's array of stated length, so each check
// looks at the result code and at the whole array afterwards.
TEST(ArrayMoves, MoveWORDArrayItem) {
  struct Case {
    int from, to, result;
    std::vector<uint16_t> expected;
  };
  // Moving 0 to 2 takes 10 out, slides 20 and 30 down and puts 10 at index 2. An index of 4 or -1
  // lies outside the four entries and must leave them untouched.
  const Case kCases[] = {
      {0, 2, 1, {20, 30, 10, 40}}, {3, 0, 1, {40, 10, 20, 30}}, {1, 1, 1, {10, 20, 30, 40}},
      {0, 3, 1, {20, 30, 40, 10}}, {4, 0, 0, {10, 20, 30, 40}}, {0, -1, 0, {10, 20, 30, 40}},
  };
  for (const Case& c : kCases) {
    std::vector<uint16_t> values{10, 20, 30, 40};
    EXPECT_EQ(MoveWORDArrayItem(values.data(), 4, c.from, c.to), c.result) << c.from << "->" << c.to;
    EXPECT_EQ(values, c.expected) << c.from << "->" << c.to;
  }
  EXPECT_EQ(MoveWORDArrayItem(nullptr, 4, 0, 1), 0);
}

TEST(ArrayMoves, MoveDWORDArrayItemMovesWholeValuesAndPointers) {
  std::vector<uint32_t> values{0x11111111u, 0x22222222u, 0xFFFFFFFFu};
  EXPECT_EQ(MoveDWORDArrayItem(values.data(), 3, 2, 0), 1);
  EXPECT_EQ(values, (std::vector<uint32_t>{0xFFFFFFFFu, 0x11111111u, 0x22222222u}));

  int a = 0, b = 0, c = 0;
  void* slots[] = {&a, &b, nullptr, &c};
  EXPECT_EQ(MoveDWORDArrayItem(slots, 4, 0, 3), 1);
  EXPECT_EQ(slots[0], &b);
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_EQ(slots[2], &c);
  EXPECT_EQ(slots[3], &a);
}

TEST(ArrayMoves, CloseArrayGap) {
  int a, b, c, d;
  void* A = &a;
  void* B = &b;
  void* C = &c;
  void* D = &d;
  struct Case {
    std::vector<void*> slots;
    int position, result;
    std::vector<void*> expected;
  };
  // Only the entries up to the next empty slot slide down: from position 1, B and C move and the
  // hole lands at index 3, while D stays behind the second hole.
  const Case kCases[] = {
      {{A, nullptr, B, C, nullptr, D}, 1, 1, {A, B, C, nullptr, nullptr, D}},
      {{A, nullptr, B, C, nullptr, D}, 0, 1, {A, nullptr, B, C, nullptr, D}},  // slot not empty
      {{A, nullptr, B, C, nullptr, D}, 4, 1, {A, nullptr, B, C, D, nullptr}},
      {{A, B, nullptr}, 2, 1, {A, B, nullptr}},  // gap at the end
      {{A, B, nullptr}, 3, 0, {A, B, nullptr}},
      {{A, B, nullptr}, -1, 0, {A, B, nullptr}},
  };
  for (const Case& k : kCases) {
    std::vector<void*> slots = k.slots;
    EXPECT_EQ(CloseArrayGap(slots.data(), static_cast<int>(slots.size()), k.position), k.result) << k.position;
    EXPECT_EQ(slots, k.expected) << k.position;
  }
}

}  // namespace
