// The run-time edits of every kind, made by a script on a map, undone when
// the next map is built, kept with -NOREV, and freed with the game.
#include <functional>

#include "display/v_tile.h"
#include "framework/media/wave_player.h"
#include "world/runtime_edit_fixture.h"

namespace {

// Each State method turns one object into a short text, with "none" for a missing one. The same
// comparison of texts before, after the edit and after the map change then serves both created and
// replaced objects.
class RuntimeEditRevert : public RuntimeEditTest {
 protected:
  // What the game shows of one object of a set, as text.
  std::string FrameState(uint16_t id) const {
    const std::vector<uint32_t> p = FramePixels(id);
    // Samples pixels 0 and 63, so a frame that is not empty must have at least 64.
    return p.empty() ? "none" : std::to_string(p[0]) + "/" + std::to_string(p[63]);
  }
  std::string TileState(uint16_t id) const {
    const CTile* t = tiles->GetExact(id);
    return t ? std::to_string(t->frames[0]) + "/" + std::to_string(t->blocking) + "/" + (t->name ? t->name : "")
             : "none";
  }
  std::string SoundState(uint16_t id) const {
    const CWavePlayer* p = GetSoundByID(game->SoundSet, id);
    if (!p) return "none";
    // Compares the player's identity, not its sound data, so `bell` must be set before the first
    // call.
    return p == bell ? "bell" : "other";
  }
  std::string CreatureState(uint16_t id) const {
    const CGCreatureDef* d = CDef(id);
    return d ? std::string(d->Name ? d->Name : "") + "/" + std::to_string(d->HP) : "none";
  }
  std::string NPCState(uint16_t id) const {
    const CGNPCDef* d = NDef(id);
    return d ? std::string(d->Name ? d->Name : "") : "none";
  }
  std::string VFrameState(uint16_t id) const {
    const auto* f = static_cast<const CVPTList*>(vFrames->GetByID(id));
    // Only the entry count is seen, which is why the virtual frame cases below change it with
    // -ECOUNT.
    return f ? std::to_string(f->GetSize()) : "none";
  }
  std::string VTileState(uint16_t id) const {
    const auto* t = static_cast<const CVTile*>(vTiles->GetByID(id));
    return t ? std::to_string(t->steps) + "/" + std::to_string(t->GetFrame(0, 0)) : "none";
  }

  CWavePlayer* bell = nullptr;
};

TEST_F(RuntimeEditRevert, EveryKindIsUndoneAtTheNextMapBuildUnlessPermanent) {
  // Taken before any case replaces sound 1.
  bell = GetSoundByID(game->SoundSet, 1);
  using State = std::function<std::string()>;
  struct Case {
    const char* line;
    State state;
    bool permanent;
  };
  // All cases share one game, and what -NOREV keeps stays for the cases after it. Within each kind
  // the -NOREV line therefore stands last.
  const Case cases[] = {
      {"CreateFrame 20 -COPY 1", [&] { return FrameState(20); }, false},
      {"CreateFrame 3 -COPY 1 -REPLACE", [&] { return FrameState(3); }, false},
      {"CreateFrame 3 -COPY 1 -REPLACE -NOREV", [&] { return FrameState(3); }, true},
      {"CreateTile 300 -FRAME 0 3 -NAME Sign", [&] { return TileState(300); }, false},
      {"CreateTile 2 -COPY 1 -NAME Floor -REPLACE", [&] { return TileState(2); }, false},
      {"CreateTile 1 -FRAME 0 4 -REPLACE -NOREV", [&] { return TileState(1); }, true},
      {"CreateSound 5 -LOAD 2.wav", [&] { return SoundState(5); }, false},
      {"CreateSound 1 -LOAD 2.wav -REPLACE", [&] { return SoundState(1) + SoundState(2); }, false},
      {"CreateSound 1 -LOAD 2.wav -REPLACE -NOREV", [&] { return SoundState(1) + SoundState(2); }, true},
      {"CreateCreatureDef 3 -COPY 1 -NAME \"Dire Rat\"", [&] { return CreatureState(3); }, false},
      {"CreateCreatureDef 1 -COPY 1 -NAME \"Dire Rat\" -HP 30 -REPLACE", [&] { return CreatureState(1); }, false},
      {"CreateCreatureDef 1 -COPY 1 -HP 30 -REPLACE -NOREV", [&] { return CreatureState(1); }, true},
      {"CreateNPCDef 2 -COPY 1 -NAME Tim", [&] { return NPCState(2); }, false},
      {"CreateNPCDef 1 -NAME Tam -REPLACE", [&] { return NPCState(1); }, false},
      {"CreateNPCDef 1 -NAME Tum -REPLACE -NOREV", [&] { return NPCState(1); }, true},
      {"CreateVFrame 20 -ECOUNT 3", [&] { return VFrameState(20); }, false},
      {"CreateVFrame 1 -ECOUNT 3 -REPLACE", [&] { return VFrameState(1); }, false},
      {"CreateVFrame 2 -ECOUNT 3 -REPLACE -NOREV", [&] { return VFrameState(2); }, true},
      {"CreateVTile 20 -FRAME 0 0 5", [&] { return VTileState(20); }, false},
      {"CreateVTile 1 -FCOUNT 2 -FRAME 0 0 5 -REPLACE", [&] { return VTileState(1); }, false},
      {"CreateVTile 2 -FCOUNT 2 -REPLACE -NOREV", [&] { return VTileState(2); }, true},
  };
  for (const Case& c : cases) {
    const std::string before = c.state();
    ASSERT_EQ(Line(c.line), 1) << c.line << testing::PrintToString(printed);
    const std::string changed = c.state();
    // Without this check a command that did nothing would pass the comparisons below, whether
    // marked permanent or not.
    EXPECT_NE(changed, before) << c.line;
    ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);
    EXPECT_EQ(c.state(), c.permanent ? changed : before) << c.line;
    // The list of edits to undo is gone after the build, and a -NOREV edit leaves nothing in it
    // either.
    EXPECT_EQ(game->TCRevList, nullptr) << c.line;
    // Going back builds a map again, which must not change the state a second time, and it puts
    // the next case on map 1.
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    EXPECT_EQ(c.state(), c.permanent ? changed : before) << c.line;
  }
  // The map's creatures took the definitions back with the map.
  EXPECT_EQ(Creature(1)->Def, CDef(1));
  EXPECT_EQ(Creature(2)->NPCDef, NDef(1));
}

// Frame 20 is undone at once by the direct call. Frame 21, made after the flag was set, outlives
// the first map change and goes with the second.
TEST_F(RuntimeEditRevert, AFightsRevertMakesTheNextBuildSkipOnce) {
  ASSERT_EQ(Line("CreateFrame 20"), 1);
  // What the end of a zoom-map fight does before the outer map is built.
  ASSERT_EQ(game->CGProcessTCRevList(), 1);
  // This bit makes the next build leave the list of edits alone. It works for one build, as the
  // change back to map 1 shows.
  game->MapFlags |= 1;
  EXPECT_TRUE(FramePixels(20).empty());
  ASSERT_EQ(Line("CreateFrame 21"), 1);
  ASSERT_EQ(game->ChangeMap(2, -1, -1, 1), 1);  // skipped once
  EXPECT_FALSE(FramePixels(21).empty());
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  EXPECT_TRUE(FramePixels(21).empty());
}

TEST_F(RuntimeEditRevert, TheGameEndUndoesAndFreesWhatIsLeft) {
  // Kept to check that the very same tile object returns, not an equal copy.
  CTile* ground = tiles->GetExact(1);
  ASSERT_EQ(Run({"10 CreateFrame 20", "20 CreateFrame 3 -COPY 1 -REPLACE", "30 CreateTile 1 -COPY 2 -REPLACE",
                 "40 CreateVFrame 1 -REPLACE", "50 CreateVTile 2 -REPLACE", "60 CreateVTile 20",
                 "70 CreateCreatureDef 1 -COPY 2 -REPLACE", "80 CreateSound 1 -REPLACE"}),
            1);
  // One entry for each of the eight lines, whether it created an object or replaced one.
  EXPECT_EQ(Entries(), 8);
  // The frame, tile and virtual tile sets outlive the game, so they can still be read below:
  // created ids are gone and replaced ones hold their earlier contents.
  game.reset();
  EXPECT_TRUE(FramePixels(20).empty());
  EXPECT_EQ(FramePixels(3), PatternOf(3));
  EXPECT_EQ(tiles->GetExact(1), ground);
  EXPECT_EQ(vTiles->GetByID(20), nullptr);
  EXPECT_EQ(static_cast<CVTile*>(vTiles->GetByID(2))->GetName(), std::string("Wall"));
}

}  // namespace
