// A new game of the demo from the start menu: the start map shown in the
// overhead view with its creatures, items, vehicle and location at their cells.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data/g_map.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/b_array_set.h"
#include "framework/vp_list.h"
#include "shell/game_ui.h"
#include "shell_fixture.h"
#include "world/game.h"
#include "world/q_map.h"

namespace {

constexpr int kFrame = 32;

class DemoNewGame : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const auto demo = std::filesystem::path(DRELM_SOURCE_DIR) / "demo" / "DATA1";
    std::filesystem::copy(demo, std::filesystem::path(dir.Root()) / "DATA1",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    Start(nullptr);
  }

  // The screen cell of a map cell shows the frame of the tile at the
  // display's animation step (each frame row upside down: row 0 at the bottom).
  bool MapCellShows(int mx, int my, uint16_t tile) {
    CMDisplay* d = ui->OHDisplay;
    int sx = mx - d->viewX + d->centreX, sy = my - d->viewY + d->centreY;
    uint16_t frameID = 0;
    CTile* t = ui->TileSet->GetExact(tile);
    if (!t || !t->GetFrame(d->GetAnimationStep(), &frameID)) return false;
    const uint8_t* frame = ui->FrameSet->GetByID(frameID);
    if (!frame) return false;
    const win::Frame* window = win::GetFrame(gMainWindow);
    for (int y = 0; y < kFrame; ++y)
      for (int x = 0; x < kFrame; ++x) {
        uint32_t expected;
        std::memcpy(&expected, frame + ((kFrame - 1 - y) * kFrame + x) * 4, 4);
        const size_t px = static_cast<size_t>(d->screenX + sx * kFrame + x);
        const size_t py = static_cast<size_t>(d->screenY + sy * kFrame + y);
        if ((window->pixels[py * window->width + px] & 0xFFFFFF) != (expected & 0xFFFFFF)) return false;
      }
    return true;
  }
};

TEST_F(DemoNewGame, TheStartMapIsShownWithItsObjects) {
  // The demo allows a party: starting alone is confirmed first; the
  // greeting of the start map then waits for a key.
  Keys("key Y\nkey SPACE\n");
  LRESULT result = 0;
  ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '1', 0, &result);
  CGame* game = ui->Game;
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeOverhead);
  ASSERT_NE(game->MapObject, nullptr);
  EXPECT_EQ(game->MapObject->MapID, 1);
  EXPECT_EQ(game->PartyX, 4);
  EXPECT_EQ(game->PartyY, 12);
  EXPECT_EQ(game->GameInPlay, 1);
  EXPECT_TRUE(std::filesystem::is_directory("save/Default1"));

  // The rat stands on the gold: creature on top, the item below it.
  QMapEntry* top = game->QMap->GetTop(6, 14, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Kind, kQMCreature);
  ASSERT_NE(top->Next, 0);
  EXPECT_EQ(game->QMap->GetEntry(top->Next, 0, 0)->Kind, kQMItem);

  struct Probe {
    int x, y;
    uint16_t tile;
    const char* what;
  };
  const Probe probes[] = {
      {6, 14, 100, "the rat over the gold"},      {2, 11, 101, "the villager"}, {5, 9, 300, "the raft"},
      {8, 15, 410, "the shield over the stairs"}, {3, 13, 401, "the sword"},    {4, 11, 1, "grass beside the start"},
  };
  for (const Probe& p : probes) EXPECT_TRUE(MapCellShows(p.x, p.y, p.tile)) << p.what;
  EXPECT_FALSE(MapCellShows(6, 14, 400));  // the gold lies under the rat

  const auto picture = std::filesystem::path(DRELM_HOST_PATH).parent_path() / "demo_new_game.png";
  ASSERT_TRUE(win::WritePng(picture.string().c_str(), *win::GetFrame(gMainWindow)));
  EXPECT_TRUE(std::filesystem::exists(picture));
}

TEST_F(DemoNewGame, TheDefaultCharacterGetsItsShareOfThePoints) {
  Keys("key Y\nkey SPACE\n");
  LRESULT result = 0;
  ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '1', 0, &result);
  CGame* game = ui->Game;
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->ActivePC, nullptr);
  // The template's 12 12 12 10 10 10, each raised by 60 / 6; loaded back
  // from the current save.
  const int16_t expected[6] = {22, 22, 22, 20, 20, 20};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(game->ActivePC->Attributes[i], expected[i]) << i;
  EXPECT_EQ(game->ActivePC->BaseAC, 32);  // 10 + the new STA
  EXPECT_EQ(game->ActivePC->MaxWeight, (22 + 22) * 10 * 1000);
  EXPECT_EQ(game->MapEntryMode, 2);
  EXPECT_EQ(game->GameInPlay, 1);
}

TEST_F(DemoNewGame, ACharacterMadeByPromptsStartsPlay) {
  // 2 opens the character menu, 1 a new game with a created character (the
  // party question first), P the prompt interface.
  Keys(
      "key 1\nkey Y\nkey P\n"
      "type Mira\nkey RETURN\ntype 2\nkey RETURN\ntype 1\nkey RETURN\ntype 2\nkey RETURN\n"
      "type 10\nkey RETURN\ntype 11\nkey RETURN\ntype 12\nkey RETURN\n"
      "type 13\nkey RETURN\ntype 9\nkey RETURN\ntype 5\nkey RETURN\nkey SPACE\n");
  LRESULT result = 0;
  ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '2', 0, &result);
  CGame* game = ui->Game;
  ASSERT_NE(game, nullptr);
  CPCObject* pc = game->ActivePC;
  ASSERT_NE(pc, nullptr);
  EXPECT_STREQ(pc->Creature->Def->Name, "Mira");
  EXPECT_EQ(pc->ClassID, 2);
  EXPECT_EQ(pc->RaceID, 1);
  EXPECT_EQ(pc->GenderID, 2);
  // Asked STR AGI STA CHA WIS INT; stored STR AGI STA INT WIS CHA, with the
  // mage's INT +2 and WIS +1.
  const int16_t expected[6] = {10, 11, 12, 7, 10, 13};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->Attributes[i], expected[i]) << i;
  EXPECT_EQ(pc->Creature->Def->HP, 14);  // human 8 + mage 6
  EXPECT_EQ(pc->SPMax, 7);               // INT 7 at 100%
  EXPECT_EQ(game->GameInPlay, 1);
  ASSERT_NE(game->MapObject, nullptr);
  EXPECT_EQ(game->MapObject->MapID, 1);
}

}  // namespace
