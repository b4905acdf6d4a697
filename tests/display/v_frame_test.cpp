// Vector frames: the deep copy, the colour replacement, the n-th image and removing a frame from its set.
#include "display/v_frame.h"

#include <gtest/gtest.h>

#include "vector_fixture.h"

namespace {

using VFrame = VectorTest;

TEST_F(VFrame, ACopyHasItsOwnRecordsOfEveryKindAndSkipsEmptySlots) {
  WriteImage("img.bai", 2, 2, 9, 8, 7);
  // F: 1 6 gives the frame six slots but only five elements follow, so slot 6 stays empty with tag
  // 0, and the copy must keep that gap.
  ASSERT_NE(LoadFrames("FS: 1\nF: 1 6\nIMAGE img.bai\nPIXELS 2 1 2 3 4\nCOLOR 1 2 3\nCEND\nSCALE 2 3\n"), nullptr);
  const auto* source = static_cast<const CVPTList*>(frames->GetByID(1));
  CVPTList copy;
  // The target goes in without Init: the copy sizes it from the source, here to 6 slots.
  ASSERT_EQ(InitByCopyVFrame(source, &copy), 1);
  ASSERT_EQ(copy.GetSize(), 6);
  for (int pos = 1; pos <= 5; ++pos) {
    EXPECT_EQ(copy.GetTag(pos), source->GetTag(pos));
    // Slot 4 holds CEND, which has no data of its own. Source and copy both point at the one
    // shared VFMarker(), so only the other four records must differ in address.
    if (pos != 4) {
      EXPECT_NE(copy.Get(pos), source->Get(pos));
    }
  }
  EXPECT_EQ(copy.Get(4), VFMarker());
  EXPECT_EQ(copy.GetTag(6), 0);
  EXPECT_EQ(PixelOf(static_cast<const CBArray*>(copy.Get(1)), 1, 1), RGB(9, 8, 7));
  const auto* pixels = static_cast<const CVFPixelList*>(copy.Get(2));
  ASSERT_EQ(pixels->count, 4);
  EXPECT_EQ(pixels->values[3], 4);
  // A pixel list owns a second allocation, so a new record that kept the old values pointer would
  // still share its numbers with the source.
  EXPECT_NE(pixels->values, static_cast<const CVFPixelList*>(source->Get(2))->values);
  EXPECT_FLOAT_EQ(static_cast<const CVFScalePair*>(copy.Get(5))->y, 3.0f);
  // The copied records are freed by hand according to their tags, while the source belongs to the
  // set that TearDown frees.
  for (int pos = 1; pos <= copy.GetSize(); ++pos) DeleteVFElement(copy.GetTag(pos), copy.Get(pos));

  // Copying into a frame that has slots, and an element without its record.
  CVPTList used;
  ASSERT_EQ(used.Init(1), 1);
  EXPECT_EQ(InitByCopyVFrame(source, &used), 0);
  EXPECT_TRUE(Printed("ERROR (InitByCopyVFrame): Frame already initialized"));
  CVPTList broken;
  ASSERT_EQ(broken.Init(2), 1);
  broken.Set(1, VFMarker(), kVFTest);
  // A tag with a null record is an error, unlike an empty slot, whose tag is 0. The message counts
  // slots from 1.
  broken.Set(2, nullptr, kVFLine);
  CVPTList target;
  ClearPrintedLines();
  EXPECT_EQ(InitByCopyVFrame(&broken, &target), 0);
  EXPECT_TRUE(Printed("ERROR (InitByCopyVFrame): Copy failed for entity 2"));
  CVPTList empty, emptyCopy;
  EXPECT_EQ(InitByCopyVFrame(&empty, &emptyCopy), 1);
}

TEST_F(VFrame, ReplacesOnlyTheMatchingColours) {
  ASSERT_NE(LoadFrames("FS: 1\nF: 1 3\nCOLOR 1 2 3\nCOLOR 1 2 4\nCOLOR 1 2 3\n"), nullptr);
  auto* frame = static_cast<CVPTList*>(frames->GetByID(1));
  const CColorRGB from{1, 2, 3}, to{7, 8, 9};
  // Slot 2 differs from the searched colour in blue alone (4, not 3) and must stay. The result is
  // 1 for success, not the number replaced, which is two here.
  EXPECT_EQ(ReplaceVFColor(frame, &from, &to), 1);
  auto colour = [&](int pos) { return static_cast<const CColorRGB*>(frame->Get(pos)); };
  EXPECT_EQ(colour(1)->red, 7);
  EXPECT_EQ(colour(2)->blue, 4);
  EXPECT_EQ(colour(3)->blue, 9);
  EXPECT_EQ(ReplaceVFColor(nullptr, &from, &to), 0);
  EXPECT_TRUE(Printed("ERROR (ReplaceVFColor): Missing param(s)"));
  CVPTList broken;
  ASSERT_EQ(broken.Init(3), 1);
  // Slots 1 and 2 are left empty and passed over, so the error names slot 3.
  broken.Set(3, nullptr, kVFColor);
  EXPECT_EQ(ReplaceVFColor(&broken, &from, &to), 0);
  EXPECT_TRUE(Printed("ERROR (ReplaceVFColor): Missing frame 3"));
}

TEST_F(VFrame, TheNthImageAndRemovingFrames) {
  WriteImage("a.bai", 1, 1, 1, 1, 1);
  WriteImage("b.bai", 2, 1, 2, 2, 2);
  ASSERT_NE(LoadFrames("FS: 3\nF: 1 3\nIMAGE a.bai\nTEST\nIMAGE b.bai\nF: 2 0\n"), nullptr);
  const auto* frame = static_cast<const CVPTList*>(frames->GetByID(1));
  // Index 0 gives the first image just as 1 does. The widths tell the images apart, and the TEST
  // element between them is not counted, so index 2 reaches slot 3.
  EXPECT_EQ(GetVFrameImage(frame, 0)->width, 1);
  EXPECT_EQ(GetVFrameImage(frame, 1)->width, 1);
  EXPECT_EQ(GetVFrameImage(frame, 2)->width, 2);
  EXPECT_EQ(GetVFrameImage(frame, 3), nullptr);
  EXPECT_EQ(GetVFrameImage(nullptr, 1), nullptr);
  EXPECT_TRUE(Printed("ERROR (GetVFrameImage): Missing param"));

  EXPECT_EQ(RemoveVFrame(frames, 0), 0);
  EXPECT_EQ(RemoveVFrame(frames, 9), 0);
  EXPECT_EQ(RemoveVFrame(nullptr, 1), 0);
  ASSERT_EQ(frames->GetByID(1), frame);  // now held in the set's look-up cache
  EXPECT_EQ(RemoveVFrame(frames, 1), 1);
  // The look-up just before the removal cached this frame, so a cache left uncleared would still
  // return the old pointer here.
  EXPECT_EQ(frames->GetByID(1), nullptr);
  EXPECT_NE(frames->GetByID(2), nullptr);
  FreeVFrame(nullptr);
}

}  // namespace
