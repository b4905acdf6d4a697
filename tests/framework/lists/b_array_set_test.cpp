// CBArraySet: slots, IDs, the ring of AddFrom, and frames lent back to pictures.
#include "framework/lists/b_array_set.h"

#include <gtest/gtest.h>

#include "framework/lists/b_array.h"

namespace {

uint8_t* Frame(uint8_t fill) {
  uint8_t* b = new uint8_t[4];
  for (int i = 0; i < 4; ++i) b[i] = fill;
  return b;
}

TEST(BArraySet, InitChecksItsArguments) {
  CBArraySet s;
  EXPECT_EQ(s.Init(0, 1, 1, 4, 0), 0);
  EXPECT_EQ(s.Init(1, 1, 1, 0, 0), 0);
  EXPECT_EQ(s.Init(1, 1, 1, 4, 4), 0);
  EXPECT_EQ(s.Init(1, 1, 1, 4, -1), 0);
  ASSERT_EQ(s.Init(2, 2, 1, 4, 1), 1);
  int w = 0, d = 0;
  EXPECT_EQ(s.GetDims(&w, nullptr, &d), 1);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(s.rotating, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.GetAt(i), nullptr);
}

TEST(BArraySet, AddFillsFromTheReservedSlotAndStops) {
  CBArraySet s;
  ASSERT_EQ(s.Init(2, 2, 1, 4, 1), 1);
  EXPECT_EQ(s.Add(10, Frame(1)), 1);
  EXPECT_EQ(s.Add(11, Frame(2)), 1);
  EXPECT_EQ(s.Add(12, Frame(3)), 1);
  uint8_t* extra = Frame(4);
  EXPECT_EQ(s.Add(13, extra), 0);
  delete[] extra;
  EXPECT_EQ(s.ids[1], 10);
  EXPECT_EQ(s.ids[3], 12);
  EXPECT_EQ(s.GetAt(0), nullptr);
  EXPECT_EQ(s.GetAt(4), nullptr);
  EXPECT_EQ(s.GetAt(-1), nullptr);
  // ID 0 finds the empty slot 0, which holds no buffer.
  EXPECT_EQ(s.GetByID(0), nullptr);
  int index = -1;
  EXPECT_EQ(s.FindIndex(0, &index), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(s.FindIndex(0, nullptr), 0);
  EXPECT_EQ(s.GetByID(11)[0], 2);

  CBArray pic;
  ASSERT_EQ(pic.Init(2, 2, 1), 1);
  EXPECT_EQ(s.AddFrom(14, &pic, 0), 0);  // rotating has reached the size
  EXPECT_EQ(pic.data, nullptr);          // the buffer went with the refused frame
}

TEST(BArraySet, AddFromUsesTheRingOfEmptySlots) {
  CBArraySet s;
  ASSERT_EQ(s.Init(2, 2, 1, 4, 1), 1);
  ASSERT_EQ(s.SetAt(2, 20, Frame(9)), 1);
  CBArray a, b, c, d;
  for (CBArray* p : {&a, &b, &c, &d}) ASSERT_EQ(p->Init(2, 2, 1), 1);
  EXPECT_EQ(s.AddFrom(1, &a, 0), 1);  // slot 1
  EXPECT_EQ(a.data, nullptr);
  EXPECT_EQ(a.width, 0);
  EXPECT_EQ(a.height, 0);
  EXPECT_EQ(s.AddFrom(2, &b, 0), 1);  // slot 2 is taken: slot 3
  EXPECT_EQ(s.ids[3], 2);
  EXPECT_EQ(s.rotating, 1);           // wrapped to the first ring slot
  EXPECT_EQ(s.AddFrom(3, &c, 0), 0);  // ring full
  EXPECT_EQ(s.rotating, 1);
  EXPECT_EQ(s.RemoveByID(20, 1), 1);
  EXPECT_EQ(s.RemoveByID(99, 1), 1);
  EXPECT_EQ(s.AddFrom(4, &d, 0), 1);
  EXPECT_EQ(s.ids[2], 4);
}

TEST(BArraySet, RefusesPicturesOfAnotherSize) {
  CBArraySet s;
  ASSERT_EQ(s.Init(2, 2, 4, 3, 0), 1);
  CBArray wide, shallow;
  ASSERT_EQ(wide.Init(3, 2, 4), 1);
  ASSERT_EQ(shallow.Init(2, 2, 1), 1);
  EXPECT_EQ(s.AddFrom(1, &wide, 1), 0);
  EXPECT_EQ(s.AddFrom(1, &shallow, 0), 0);
  EXPECT_EQ(s.SetAtFrom(0, 1, &wide), 0);
  // The refused picture keeps its buffer.
  EXPECT_NE(wide.data, nullptr);
  EXPECT_NE(shallow.data, nullptr);
  EXPECT_EQ(s.GetAt(0), nullptr);
}

TEST(BArraySet, SetAtRemoveAtAndLending) {
  CBArraySet s;
  ASSERT_EQ(s.Init(2, 2, 1, 3, 0), 1);
  EXPECT_EQ(s.SetAt(3, 1, nullptr), 0);
  uint8_t* f = Frame(5);
  ASSERT_EQ(s.SetAt(1, 7, f), 1);
  ASSERT_EQ(s.SetAt(1, 8, f), 1);  // the same buffer again is not freed
  EXPECT_EQ(s.GetByID(8)[0], 5);
  uint8_t* found = nullptr;
  EXPECT_EQ(s.FindByID(8, &found), 1);
  EXPECT_EQ(found, f);
  EXPECT_EQ(s.FindByID(7, &found), 0);

  CBArray pic;
  EXPECT_EQ(s.AttachItem(0, &pic), 0);  // empty slot
  EXPECT_EQ(s.AttachItem(1, nullptr), 0);
  ASSERT_EQ(s.AttachItem(1, &pic), 1);
  EXPECT_EQ(pic.data, f);
  EXPECT_EQ(pic.width, 2);
  EXPECT_EQ(s.AttachItem(1, &pic), 0);  // already has data
  pic.Detach();

  CBArray replacement;
  ASSERT_EQ(replacement.Init(2, 2, 1), 1);
  replacement.Fill(6);
  EXPECT_EQ(s.SetAtFrom(1, 9, &replacement), 1);
  EXPECT_EQ(s.GetByID(9)[0], 6);
  EXPECT_EQ(replacement.data, nullptr);
  EXPECT_EQ(s.SetAtFrom(1, 9, &replacement), 0);  // no data

  EXPECT_EQ(s.RemoveAt(5, 1), 0);
  EXPECT_EQ(s.RemoveAt(0, 1), 1);
  uint8_t* kept = s.GetAt(1);
  EXPECT_EQ(s.RemoveAt(1, 0), 1);
  EXPECT_EQ(s.GetAt(1), nullptr);
  EXPECT_EQ(s.ids[1], 0);
  delete[] kept;
}

// A look-up by ID gives the first slot holding it, before and after the set
// changed: a removed first slot gives way to the next, an earlier slot taking
// the ID becomes the first, an empty slot is found under ID 0.
TEST(BArraySet, FindsTheFirstSlotOfAnIDAcrossChanges) {
  CBArraySet s;
  ASSERT_EQ(s.Init(1, 1, 4, 6, 0), 1);
  for (uint16_t id : {5, 7, 5, 9}) ASSERT_EQ(s.Add(id, Frame(static_cast<uint8_t>(id))), 1);
  int index = -1;
  struct Step {
    const char* what;
    void (*change)(CBArraySet*);
    uint16_t id;
    int first;  // -1: not found
  };
  const Step steps[] = {
      {"as added", [](CBArraySet*) {}, 5, 0},
      {"a free slot", [](CBArraySet*) {}, 0, 4},
      {"the first 5 removed", [](CBArraySet* t) { t->RemoveAt(0, 1); }, 5, 2},
      {"slot 0 empty now", [](CBArraySet*) {}, 0, 0},
      {"5 put back into slot 0", [](CBArraySet* t) { t->SetAt(0, 5, Frame(5)); }, 5, 0},
      {"both 5 removed", [](CBArraySet* t) { t->RemoveByID(5, 1), t->RemoveByID(5, 1); }, 5, -1},
      {"7 moved to slot 3", [](CBArraySet* t) { t->SetAt(3, 7, Frame(7)); }, 7, 1},
      {"the first 7 removed", [](CBArraySet* t) { t->RemoveAt(1, 1); }, 7, 3},
      {"9 gone with it", [](CBArraySet*) {}, 9, -1},
  };
  for (const Step& step : steps) {
    step.change(&s);
    index = -1;
    EXPECT_EQ(s.FindIndex(step.id, &index), step.first >= 0 ? 1 : 0) << step.what;
    if (step.first >= 0) {
      EXPECT_EQ(index, step.first) << step.what;
    }
  }
}

}  // namespace
