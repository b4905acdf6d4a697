// CTile and CTileSet: frames by step, names, the slots and ring, the default tile, the cache and the ID index; the tile
// keywords.
#include "display/tile_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "data/maps/tile_keywords.h"
#include "display/tile.h"

namespace {

CTile* NewTile(std::vector<uint16_t> frames, uint8_t blocking = 1) {
  auto* tile = new CTile;
  EXPECT_EQ(tile->InitFrames(static_cast<int>(frames.size())), 1);
  for (size_t i = 0; i < frames.size(); ++i) tile->SetFrame(static_cast<int>(i), frames[i]);
  tile->blocking = blocking;
  return tile;
}

TEST(Tile, FramesByStepAndRefusals) {
  CTile tile;
  EXPECT_EQ(tile.frameCount, 0);
  EXPECT_EQ(tile.blocking, 1);
  EXPECT_EQ(tile.terrain, 0);
  EXPECT_EQ(tile.number, 0);
  EXPECT_EQ(tile.name, nullptr);
  uint16_t frame = 0;
  EXPECT_EQ(tile.GetFrame(0, &frame), 0);  // no frames yet
  EXPECT_EQ(tile.InitFrames(0), 0);
  ASSERT_EQ(tile.InitFrames(4), 1);
  EXPECT_EQ(tile.InitFrames(4), 0);  // an array exists
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tile.SetFrame(i, static_cast<uint16_t>(10 + i)), 1);
  EXPECT_EQ(tile.SetFrame(4, 99), 0);
  EXPECT_EQ(tile.SetFrame(-1, 99), 0);
  EXPECT_EQ(tile.GetFrameCount(), 4);

  struct Step {
    int step;
    int result;
    uint16_t frame;
  };
  const Step kSteps[] = {{0, 1, 10}, {3, 1, 13}, {4, 1, 10}, {25, 1, 11}, {23, 1, 13}, {-1, 0, 0}};
  for (const Step& s : kSteps) {
    uint16_t got = 0;
    EXPECT_EQ(tile.GetFrame(s.step, &got), s.result) << s.step;
    EXPECT_EQ(got, s.frame) << s.step;
  }
  EXPECT_EQ(tile.GetFrame(0, nullptr), 0);
}

TEST(Tile, NameAndCopy) {
  CTile source;
  ASSERT_EQ(source.InitFrames(2), 1);
  source.SetFrame(0, 7);
  source.SetFrame(1, 8);
  source.blocking = 2;
  source.terrain = 6;
  source.number = 9;
  ASSERT_EQ(source.SetName("Deep water"), 1);
  EXPECT_STREQ(source.name, "Deep water");

  CTile copy;
  ASSERT_EQ(copy.InitFrames(5), 1);
  ASSERT_EQ(copy.SetName("old"), 1);
  ASSERT_EQ(copy.Copy(&source), 1);
  EXPECT_EQ(copy.frameCount, 2);
  EXPECT_EQ(copy.frames[0], 7);
  EXPECT_EQ(copy.frames[1], 8);
  EXPECT_NE(copy.frames, source.frames);
  EXPECT_EQ(copy.blocking, 2);
  EXPECT_EQ(copy.terrain, 6);
  EXPECT_EQ(copy.number, 9);
  EXPECT_STREQ(copy.name, "Deep water");
  EXPECT_NE(copy.name, source.name);
  ASSERT_EQ(copy.SetName(nullptr), 1);
  EXPECT_EQ(copy.name, nullptr);
}

TEST(TileSet, InitChecksItsArguments) {
  CTileSet set;
  EXPECT_EQ(set.Init(0, 0, 0), 0);
  EXPECT_EQ(set.Init(4, 4, 0), 0);
  EXPECT_EQ(set.Init(4, -1, 0), 0);
  ASSERT_EQ(set.Init(4, 1, 3), 1);
  EXPECT_EQ(set.capacity, 4);
  EXPECT_EQ(set.start, 1);
  EXPECT_EQ(set.next, 1);
  EXPECT_EQ(set.defaultID, 3);
  EXPECT_EQ(set.maxID, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(set.items[i], nullptr);
    EXPECT_EQ(set.ids[i], 0);
  }
}

TEST(TileSet, AppendFillsToTheEndAndTracksTheLargestID) {
  CTileSet set;
  ASSERT_EQ(set.Init(3, 0, 0), 1);
  EXPECT_EQ(set.Append(5, NewTile({5})), 1);
  EXPECT_EQ(set.Append(40, NewTile({40})), 1);
  EXPECT_EQ(set.Append(7, NewTile({7})), 1);
  CTile* extra = NewTile({1});
  EXPECT_EQ(set.Append(8, extra), 0);  // no wrap
  delete extra;
  EXPECT_EQ(set.maxID, 40);
  EXPECT_EQ(set.Get(40)->frames[0], 40);
  EXPECT_EQ(set.Get(8), nullptr);
}

TEST(TileSet, AddFreeWrapsToTheStartSlot) {
  CTileSet set;
  ASSERT_EQ(set.Init(4, 1, 0), 1);
  for (uint16_t id = 1; id <= 3; ++id) ASSERT_EQ(set.Append(id, NewTile({id})), 1);
  EXPECT_EQ(set.next, 4);
  CTile* spare = NewTile({9});
  EXPECT_EQ(set.AddFree(9, spare), 0);  // next has reached the capacity
  ASSERT_EQ(set.RemoveAt(2, 1), 1);
  set.next = 3;
  // Slots 3 (taken), then the wrap to slot 1 (taken), then 2 (free).
  ASSERT_EQ(set.AddFree(9, spare), 1);
  EXPECT_EQ(set.ids[2], 9);
  EXPECT_EQ(set.next, 3);
  EXPECT_EQ(set.Get(9), spare);
  CTile* none = NewTile({10});
  EXPECT_EQ(set.AddFree(10, none), 0);  // slot 0 lies before the ring and is never examined
  delete none;
}

TEST(TileSet, DefaultTileAndCache) {
  CTileSet set;
  ASSERT_EQ(set.Init(8, 0, 1), 1);
  CTile* grass = NewTile({100});
  CTile* wall = NewTile({200});
  ASSERT_EQ(set.Append(1, grass), 1);
  ASSERT_EQ(set.Append(2, wall), 1);
  EXPECT_EQ(set.Get(2), wall);
  EXPECT_EQ(set.cachedID, 2);
  // An unknown ID gets the default tile, cached under the ID asked for.
  EXPECT_EQ(set.Get(77), grass);
  EXPECT_EQ(set.cachedID, 77);
  EXPECT_EQ(set.cachedTile, grass);
  EXPECT_EQ(set.Get(77), grass);

  CTileSet noDefault;
  ASSERT_EQ(noDefault.Init(2, 0, 0), 1);
  ASSERT_EQ(noDefault.Append(3, NewTile({3})), 1);
  CTile* three = noDefault.Get(3);
  EXPECT_EQ(noDefault.Get(4), nullptr);
  EXPECT_EQ(noDefault.cachedID, 3);  // a miss leaves the cache alone
  EXPECT_EQ(noDefault.cachedTile, three);
}

// The cache must never answer with a tile that was replaced or removed, even
// when it holds the default tile under another ID (run under the sanitizers,
// a stale answer is a use after free).
TEST(TileSet, CacheNeverHoldsAReplacedOrRemovedTile) {
  CTileSet set;
  ASSERT_EQ(set.Init(8, 0, 1), 1);
  ASSERT_EQ(set.Append(1, NewTile({100})), 1);
  ASSERT_EQ(set.Append(2, NewTile({200})), 1);

  ASSERT_NE(set.Get(77), nullptr);  // the default tile, cached under 77
  CTile* newDefault = NewTile({101});
  ASSERT_EQ(set.SetAt(0, 1, newDefault), 1);  // destroys the old default tile
  EXPECT_EQ(set.Get(77), newDefault);
  EXPECT_EQ(set.Get(77)->frames[0], 101);

  ASSERT_EQ(set.Remove(1, 1), 1);
  EXPECT_EQ(set.Get(77), nullptr);

  // A tile added under an ID that the default answered for is found next time.
  ASSERT_EQ(set.Append(3, NewTile({300})), 1);
  EXPECT_EQ(set.Get(5), nullptr);
  CTile* five = NewTile({500});
  ASSERT_EQ(set.Append(5, five), 1);
  EXPECT_EQ(set.Get(5), five);

  CTile* kept = set.Get(2);
  ASSERT_EQ(set.RemoveAt(1, 0), 1);  // not destroyed: the caller keeps it
  EXPECT_EQ(set.Get(2), nullptr);
  EXPECT_EQ(kept->frames[0], 200);
  delete kept;
  EXPECT_EQ(set.RemoveAt(1, 1), 1);  // an empty slot
  EXPECT_EQ(set.RemoveAt(8, 1), 0);
  EXPECT_EQ(set.Remove(999, 1), 1);  // absent
}

TEST(TileSet, SetAtTheSameTileKeepsIt) {
  CTileSet set;
  ASSERT_EQ(set.Init(2, 0, 0), 1);
  CTile* tile = NewTile({4});
  ASSERT_EQ(set.SetAt(1, 4, tile), 1);
  ASSERT_EQ(set.SetAt(1, 6, tile), 1);
  EXPECT_EQ(set.Get(6), tile);
  EXPECT_EQ(set.Get(4), nullptr);
  EXPECT_EQ(set.SetAt(2, 1, tile), 0);
  EXPECT_EQ(set.SetAt(-1, 1, tile), 0);
}

// The ID index gives what a search of the slots from slot 0 gives, through
// any mix of changes, duplicates and removals.
TEST(TileSet, LookUpMatchesASearchFromSlotZero) {
  std::mt19937 random(12345);
  CTileSet set;
  const int capacity = 64;
  ASSERT_EQ(set.Init(capacity, 8, 3), 1);
  auto slotOf = [&](uint16_t id) {
    for (int i = 0; i < capacity; ++i)
      if (set.ids[i] == id) return i;
    return -1;
  };
  auto expected = [&](uint16_t id) -> CTile* {
    int slot = slotOf(id);
    if (slot < 0 && set.defaultID) slot = slotOf(set.defaultID);
    return slot < 0 ? nullptr : set.items[slot];
  };
  for (int round = 0; round < 4000; ++round) {
    const uint16_t id = static_cast<uint16_t>(1 + random() % 12);
    const int slot = static_cast<int>(random() % capacity);
    switch (random() % 5) {
      case 0: {
        CTile* tile = NewTile({id});
        if (!set.AddFree(id, tile)) {
          delete tile;
          set.next = set.start;
        }
        break;
      }
      case 1: set.SetAt(slot, id, NewTile({id})); break;
      case 2: set.Remove(id, 1); break;
      case 3: set.RemoveAt(slot, 1); break;
      default: break;
    }
    for (uint16_t probe = 1; probe <= 13; ++probe) {
      ASSERT_EQ(set.Get(probe), expected(probe)) << "round " << round << " id " << probe;
    }
  }
}

// The two tables give "BLOCKED" and "UNBLOCKED" opposite numbers; any other
// word is read as a number, kept in the field's width.
TEST(TileKeywords, WordsAndNumbers) {
  struct Case {
    const char* word;
    int blocking, terrain;
  };
  const Case kCases[] = {
      {"UNBLOCKED", 1, 2}, {"BLOCKED", 2, 1}, {"CLEAR", 3, 0},   {"ALL", 0, 3},      {"EMPTY", 0, 4},
      {"LAND", 0, 5},      {"WATER", 0, 6},   {"blocked", 0, 0}, {"4", 4, 4},        {"+7", 7, 7},
      {"12abc", 12, 12},   {"300", 44, 300},  {"x9", 0, 0},      {"-1", 255, 65535}, {"", 0, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseBlockKeyword(c.word), c.blocking) << c.word;
    EXPECT_EQ(ParseTerrainKeyword(c.word), c.terrain) << c.word;
  }
}

}  // namespace
