// A new game of the demo from the start menu: the start map shown in the
// overhead view with its creatures, items, vehicle and location at their cells.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "shell_fixture.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/party/party_list.h"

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

  // Replaces text in a file of the copied scenario.
  void Edit(const std::string& name, const std::string& from, const std::string& to) {
    const std::string path = dir.Root() + "/DATA1/" + name;
    std::string text = testsupport::ReadFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
  }
  // Start menu 1: a new game with the scenario's character.
  CGame* NewGame() {
    Keys("key Y\nkey SPACE\n");
    LRESULT result = 0;
    ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '1', 0, &result);
    return ui->Game;
  }
  std::string SavedPC() const { return testsupport::ReadFile(dir.Root() + "/save/Default1/pc.dat"); }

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
      {6, 14, 100, "the rat over the gold"},
      {2, 11, 101, "the villager"},
      {5, 9, 300, "the raft"},
      {8, 15, 201, "the stairs"},
      {8, 14, 421, "the shield north of the stairs"},
      {3, 13, 401, "the sword"},
      {4, 11, 202, "the sign beside the start"},
      {5, 12, 7, "the road beside the start"},
      {6, 8, 301, "the ship west of the bridge"},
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

TEST_F(DemoNewGame, WithoutAStoredMapTheDefaultCharacterStartsOnTheStartMap) {
  // The template has no "POS:": the character is on no map until the load
  // puts it on the start map's start cell (map 2: 1, 10 facing east).
  Edit("scenario.dat", "STARTMAP: 1", "STARTMAP: 2");
  Edit("scenario.dat", "CCPOINTS: 60", "CCPOINTS: 20");
  CGame* game = NewGame();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->MapObject, nullptr);
  EXPECT_EQ(game->MapObject->MapID, 2);
  EXPECT_EQ(game->PartyX, 1);
  EXPECT_EQ(game->PartyY, 10);
  EXPECT_EQ(game->Facing, 1);
  EXPECT_EQ(game->MapEntryMode, 2);
  EXPECT_EQ(game->GameInPlay, 1);
  EXPECT_EQ(game->MapEntryTurn, 0);  // the party's cell has been checked
  EXPECT_TRUE(Shows(ui->MainTD, "CMD: "));
  // Each attribute of 12 12 12 10 10 10 raised by 20 / 6 = 3; AC 10 + STA,
  // AB AGI x 1.0, DDB STR x 1.0, the weight limit (STA + STR) x 10 x 1000.
  const std::string saved = SavedPC();
  EXPECT_NE(saved.find("ATTRIB: 15 15 15 13 13 13"), std::string::npos) << saved;
  EXPECT_NE(saved.find("BCSTATS: 25 15 1 4 15"), std::string::npos) << saved;
  EXPECT_NE(saved.find(" 300000\n"), std::string::npos) << saved;
  EXPECT_EQ(game->ActivePC->MaxWeight, 300000);
}

TEST_F(DemoNewGame, AStoredPositionAppliesWhereItIsZeroOrMore) {
  CGame* game = NewGame();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->MapObject->MapID, 1);
  const int16_t startX = game->PartyX, startY = game->PartyY;
  const uint8_t startFacing = game->Facing;
  std::string saved = SavedPC();
  const size_t pos = saved.find("POS: ");
  ASSERT_NE(pos, std::string::npos);
  const size_t end = saved.find('\n', pos);
  const struct {
    const char* stored;
    int x, y, facing;
  } cases[] = {
      {"POS: 1 -1 -1 255", startX, startY, startFacing},
      {"POS: 1 6 12 2", 6, 12, 2},
      {"POS: 1 0 -1 255", 0, startY, startFacing},
      {"POS: 1 -1 0 3", startX, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string text = saved;
    text.replace(pos, end - pos, c.stored);
    std::ofstream(dir.Root() + "/save/Default1/pc.dat", std::ios::binary) << text;
    Keys("key SPACE\n");
    ASSERT_EQ(game->ReloadGame(nullptr), 1);
    EXPECT_EQ(game->PartyX, c.x);
    EXPECT_EQ(game->PartyY, c.y);
    EXPECT_EQ(game->Facing, c.facing);
    EXPECT_EQ(game->ActivePC->Creature->X, c.x);  // and the record holds the cell
    EXPECT_EQ(game->ActivePC->Creature->ObjFacing, c.facing);
  }
}

TEST_F(DemoNewGame, AReloadResetsTheRunningGameAndStartsTheMapAgain) {
  Edit("map1.dat", "WIND: 1\n", "WIND: 1\nDARK: 1\n");
  CGame* game = NewGame();
  ASSERT_NE(game, nullptr);
  CPCObject* before = game->ActivePC;
  ASSERT_NE(before, nullptr);
  game->FoodTimer = 3;
  game->LightPoints = 9;
  game->LightAmount = 4;
  game->PoisonBaseRate = 2;
  game->PoisonDamageMult = 5;
  game->TerrainDelay = 2;
  game->TerrainRate = 7;
  game->DelayTurns = 4;
  game->Won = 1;
  game->ScreenLockMode = 1;
  game->ExitMap1.Map = 2;
  game->ExitMap3.Map = 2;
  game->EncGroup = 3;
  game->CheatMode = 1;
  game->GameInPlay = 0;
  game->MapEntryTurn = 1;
  ClearPrintedLines();
  Keys("key SPACE\n");  // the greeting's pause
  ASSERT_EQ(game->ReloadGame(nullptr), 1);
  EXPECT_EQ(game->FoodTimer, 0);
  EXPECT_EQ(game->LightPoints, 0);
  EXPECT_EQ(game->LightAmount, 1);
  // Reset, then derived again by the field's set-up: POISONRATE 3 1 at food rate 4.
  EXPECT_EQ(game->PoisonBaseRate, 12);
  EXPECT_EQ(game->PoisonDamageMult, 1);
  EXPECT_EQ(game->TerrainDelay, 0);
  EXPECT_EQ(game->TerrainRate, 0);
  EXPECT_EQ(game->DelayTurns, 0);
  EXPECT_EQ(game->Won, 0);
  EXPECT_EQ(game->ScreenLockMode, 0);
  EXPECT_EQ(game->ExitMap1.Map, 0);
  EXPECT_EQ(game->ExitMap3.Map, 0);
  EXPECT_EQ(game->EncGroup, 0);
  EXPECT_EQ(game->CheatMode, 0);
  EXPECT_EQ(game->GameInPlay, 1);
  EXPECT_EQ(game->MapEntryTurn, 0);
  EXPECT_EQ(game->MapEntryMode, 1);
  ASSERT_NE(game->ActivePC, nullptr);
  EXPECT_EQ(game->ActivePC->Attributes[0], 22);  // read back from the save
  const auto printed = PrintedLines();
  EXPECT_TRUE(Has(printed, "Salt and grass: you stand on a field by the sea."));  // STARTSCRIPT
  EXPECT_TRUE(Has(printed, "IT'S DARK!"));
  EXPECT_TRUE(Has(printed, "CMD: "));

  // A save that names a map the scenario lacks fails to load: the game ends
  // into the end menu, with nothing to save.
  std::string saved = SavedPC();
  const size_t pos = saved.find("POS: ");
  ASSERT_NE(pos, std::string::npos);
  saved.replace(pos, saved.find('\n', pos) - pos, "POS: 99 -1 -1 255");
  std::ofstream(dir.Root() + "/save/Default1/pc.dat", std::ios::binary) << saved;
  EXPECT_EQ(game->ReloadGame(nullptr), 0);
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
  EXPECT_EQ(ui->UIControl->EndMenuSave, 0);
}

TEST_F(DemoNewGame, EachFormMakesTheSameCharacterAndACancelKeepsTheSave) {
  // Screen order STR AGI STA CHA WIS INT: 10 11 12 13 9 5, a female human
  // mage called Mira.
  const std::string attributes =
      "type 10\nkey RETURN\ntype 11\nkey RETURN\ntype 12\nkey RETURN\n"
      "type 13\nkey RETURN\ntype 9\nkey RETURN\ntype 5\nkey RETURN\n";
  const std::string rest = "key F\ntype 1\nkey RETURN\ntype 2\nkey RETURN\ntype Mira\nkey RETURN\nkey Y\nkey SPACE\n";
  const std::string forms[] = {"key 1\nkey Y\nkey T\n" + attributes + rest,
                               "key 1\nkey Y\nkey E\nkey SPACE\n" + attributes + rest};
  for (const std::string& keys : forms) {
    SCOPED_TRACE(keys.substr(0, 20));
    Keys(keys);
    LRESULT result = 0;
    ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '2', 0, &result);
    CGame* game = ui->Game;
    ASSERT_NE(game, nullptr);
    CPCObject* pc = game->ActivePC;
    ASSERT_NE(pc, nullptr);
    EXPECT_STREQ(pc->Creature->Def->Name, "Mira");
    EXPECT_EQ(pc->ClassID, 2);
    EXPECT_EQ(pc->GenderID, 2);
    const int16_t expected[6] = {10, 11, 12, 7, 10, 13};  // with the mage's INT +2 and WIS +1
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->Attributes[i], expected[i]) << i;
    EXPECT_EQ(pc->Creature->Def->HP, 14);
    EXPECT_EQ(pc->SPMax, 7);
    EXPECT_EQ(game->GameInPlay, 1);
    EXPECT_EQ(GetCurrentTD(), ui->MainTD);
    // Back to the start menu for the next form.
    ui->DestroyGame();
    ui->UIControl->UIMode = kUIModeStartMenu;
  }
}

TEST_F(DemoNewGame, ACancelledCreationKeepsTheCurrentSave) {
  const std::string before = "QUORVELDAN1987 DATA V1\n!CHARACTER\nNAME: Kept\n";
  dir.WriteRaw("save/Default1/pc.dat", before);
  // 2 1 E, then Escape in the form.
  Keys("key 1\nkey Y\nkey E\nkey SPACE\ntype 10\nkey ESCAPE\n");
  LRESULT result = 0;
  ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '2', 0, &result);
  EXPECT_TRUE(Shows(ui->MainTD, "Canceled"));
  EXPECT_EQ(SavedPC(), before);
}

TEST_F(DemoNewGame, ARestartCancelledAtTheVersionWarningChangesNothing) {
  CGame* game = NewGame();
  ASSERT_NE(game, nullptr);
  // The save names another version than the scenario's now.
  delete[] game->SaveVersion;
  game->SaveVersion = new char[4]{'9', '.', '9', 0};
  ASSERT_EQ(MoveCmd(game, 1, 0, "EAST"), 1);
  const int32_t x = game->PartyX;
  CPCObject* pc = game->ActivePC;
  const int16_t hp = pc->Creature->CurHP;
  Keys("key Y\n");  // yes, cancel
  ASSERT_NE(game->MainTextDisplay, nullptr);
  game->MainTextDisplay->SetAutoPause(1);
  game->MainTextDisplay->CountPauseLine();
  EXPECT_EQ(game->RestartGameCmd(), 1);
  EXPECT_TRUE(Shows(ui->MainTD, "Do you wish to cancel? "));
  EXPECT_TRUE(game->MainTextDisplay->IsPageStart());  // the prompt starts a new page of lines
  EXPECT_EQ(game->ActivePC, pc);
  EXPECT_EQ(game->PartyX, x);
  EXPECT_EQ(pc->Creature->CurHP, hp);
  EXPECT_EQ(game->GameInPlay, 1);
  // Answered no, the restart goes on from the save: back on the start cell.
  Keys("key N\nkey SPACE\n");
  EXPECT_EQ(game->RestartGameCmd(), 1);
  EXPECT_EQ(game->PartyX, x - 1);
  EXPECT_EQ(game->GameInPlay, 1);
}

// A party file whose second member cannot be read stops the load, and the
// save keeps its files: the first member does not play on alone.
TEST_F(DemoNewGame, AnUnreadablePartyStopsTheLoadAndKeepsTheSave) {
  CGame* game = NewGame();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->PartyMaxSize, 0);
  const std::string party = "QUORVELDAN1987 DATA V1\nLIST: 4\nPC: 1\nACTIVE\nPC: 2\n";
  dir.WriteRaw("save/Default1/party.dat", party);
  const std::string pc = SavedPC();
  Keys("key SPACE\n");
  EXPECT_EQ(game->ReloadGame(nullptr), 0);
  EXPECT_EQ(game->ActivePC, nullptr);
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(testsupport::ReadFile(dir.Root() + "/save/Default1/party.dat"), party);
  EXPECT_EQ(SavedPC(), pc);
}

// Play starts while another member lives, though the active one is dead;
// alone, the dead character ends the game.
TEST_F(DemoNewGame, PlayStartsWithADeadActiveMemberWhileAnotherLives) {
  CGame* game = NewGame();
  ASSERT_NE(game, nullptr);
  game->PartyList = new CVPList;
  ASSERT_EQ(game->PartyList->Init(4), 1);
  game->PartyList->Set(1, game->ActivePC);
  auto* other = new CPCObject;
  ASSERT_EQ(other->Init(), 1);
  other->Creature->CurHP = 5;
  game->PartyList->Set(2, other);
  game->ActivePC->Creature->CurHP = 0;
  game->GameInPlay = 0;
  ClearPrintedLines();
  Keys("key SPACE\n");
  ASSERT_EQ(game->BeginGamePlay(), 1);
  EXPECT_EQ(game->GameInPlay, 1);
  EXPECT_FALSE(Has(PrintedLines(), "is dead!"));

  game->PartyList->Set(2, nullptr);
  delete other;
  Keys("key SPACE\nkey SPACE\n");
  ASSERT_EQ(game->BeginGamePlay(), 1);
  EXPECT_TRUE(Has(PrintedLines(), "is dead!"));
  EXPECT_EQ(game->GameInPlay, 0);
}

// A reload clears the party roster and fills it again, and the start of play
// fills it: it never shows who played before.
TEST_F(DemoNewGame, TheRosterIsRedrawnWhenPlayStartsAndAfterAReload) {
  CGame* game = NewGame();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->PartyDisplay, nullptr);
  game->PartyDisplayOn = 1;
  auto rosterHas = [&](const std::string& text) {
    for (const std::string& line : game->PartyDisplay->GetRingText())
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  const std::string name = PartyMemberName(game->ActivePC);
  game->PartyList = new CVPList;
  ASSERT_EQ(game->PartyList->Init(4), 1);
  game->PartyList->Set(1, game->ActivePC);
  game->PartyDisplay->Clear();
  game->GameInPlay = 0;
  Keys("key SPACE\n");
  ASSERT_EQ(game->BeginGamePlay(), 1);
  EXPECT_TRUE(rosterHas("1 " + name.substr(0, 8)));

  game->PartyDisplay->PrintClipped("STALE", 0, 0);
  Keys("key SPACE\n");  // the greeting's pause
  ASSERT_EQ(game->ReloadGame(nullptr), 1);
  EXPECT_FALSE(rosterHas("STALE"));
}

}  // namespace
