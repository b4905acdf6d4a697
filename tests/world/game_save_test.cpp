// The whole-game save: save.dat, the order of the steps, and a save that
// fails at any step or while its files are put in place without costing the
// previous save.
#include <filesystem>
#include <cstring>
#include <functional>
#include <map>

#include "framework/vpi_list.h"
#include "map_fixture.h"
#include "support/host_runner.h"
#include "world/g_trigger.h"

namespace {

namespace fs = std::filesystem;

class GameSave : public MapTest {
 protected:
  void Enter() {
    Grid(1, 20, 10);
    MapData(1, "SAVE: 1\nTRIGGERLIST: 1\nCLIST: 4\nC: 1 1 2 3\nEND\nILIST: 2\nI: 1 1 2 3\nEND\n");
    dir.Write("triglist1.dat", "QUORVELDAN1987 DATA V1\nLIST: 2\nT: 1\nP: 1 1\nT: 2\nREMOVE\nP: 4 4\n");
    ASSERT_EQ(game->PrepNewGame(), 1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    ASSERT_NE(game->TriggerList, nullptr);
  }
  static std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator("save"))
      if (e.is_regular_file()) files[e.path().string()] = testsupport::ReadFile(e.path().string());
    return files;
  }
};

TEST_F(GameSave, SaveDatOfANewGameAndTheOrderOfTheSteps) {
  Enter();
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_EQ(testsupport::ReadFile("save/Default1/save.dat"), "QUORVELDAN1987 DATA V1\n\nDATAID: 1\nBORDERDIR: 0\n");
  EXPECT_FALSE(fs::exists("save/Default1/version.dat"));
  EXPECT_EQ(game->SaveStepLog, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(fs::exists("save/Default1/map1.dat"));
  EXPECT_TRUE(fs::exists("save/Default1/trigsave1.dat"));
  EXPECT_TRUE(fs::exists("save/Default1/qmstack1.dat"));
  // Each line under its condition.
  struct Case {
    std::function<void(CGame*)> set;
    const char* line;
  };
  const Case cases[] = {
      {[](CGame* g) { g->ExitMap1 = {4, 5, 6}; }, "EXITMAP: 4 5 6\n"},
      {[](CGame* g) { g->ExitMap2 = {7, 1, 2}; }, "EXITMAP2: 7 1 2\n"},
      {[](CGame* g) { g->LightPoints = 3, g->LightPower = 2; }, "LIGHT: 3 2\n"},
      {[](CGame* g) { g->FoodRate = 5, g->FoodTimer = 9; }, "FOOD: 5 9\n"},
      {[](CGame* g) { g->FoodRate = 5, g->FoodTimer = 0; }, nullptr},
      {[](CGame* g) { g->Won = 1; }, "WON: 1\n"},
      {[](CGame* g) { g->TerrainEffect = 7, g->TerrainDelayPoints = 1; }, "TESPOINTS: 7 1 0 0\n"},
  };
  for (const Case& c : cases) {
    game->SaveVersion = nullptr;
    c.set(game.get());
    ASSERT_EQ(game->SaveGameDat(), 1);
    std::string text = testsupport::ReadFile("save/Default1/save.dat");
    if (c.line) {
      EXPECT_NE(text.find(c.line), std::string::npos) << c.line;
    } else {
      EXPECT_EQ(text.find("FOOD:"), std::string::npos);
    }
  }
  // Read back: TESPOINTS with one value keeps the three bytes.
  game->TerrainDelayPoints = 4;
  dir.WriteRaw("save/Default1/save.dat", "QUORVELDAN1987 DATA V1\n\nDATAID: 1\nTESPOINTS: 9\nEXITMAP3: 2 3 4\n");
  ASSERT_EQ(game->LoadGameDat(), 1);
  EXPECT_EQ(game->TerrainEffect, 9);
  EXPECT_EQ(game->TerrainDelayPoints, 4);
  EXPECT_EQ(game->ExitMap3.Map, 2);
  EXPECT_EQ(game->ExitMap3.Y, 4);
}

TEST_F(GameSave, AFailedSaveKeepsEveryFileOfThePreviousOne) {
  Enter();
  char version[] = "v2";
  game->SaveVersion = new char[3];
  std::memcpy(game->SaveVersion, version, 3);
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  const auto before = Files();
  ASSERT_EQ(before.size(), 5u);
  // The game moves on: a fired trigger, a moved item, a new return point.
  auto* t = static_cast<CGTrigger*>(game->TriggerList->GetByID(2));
  t->TrigFlags |= CGTrigger::kDone;
  game->QMap->SetTriggerRect(0, 4, 4, 4, 4);
  game->ExitMap1 = {3, 1, 1};
  for (const auto& [path, text] : before) {
    // A step that cannot write its file (a directory at its temporary name)...
    fs::create_directory(path + "~new");
    EXPECT_EQ(game->SaveCurrentGame(), 0) << path;
    fs::remove(path + "~new");
    EXPECT_EQ(Files(), before) << path;
    // ...and a place that cannot take its new file (an old copy that cannot
    // be moved aside), after the files before it were already put in place.
    fs::create_directories(path + "~old/x");
    EXPECT_EQ(game->SaveCurrentGame(), 0) << path;
    fs::remove_all(path + "~old");
    EXPECT_EQ(Files(), before) << path;
  }
  // No temporary stays behind; then the save goes through.
  for (const auto& e : fs::directory_iterator("save/Default1")) {
    EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path();
  }
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_NE(testsupport::ReadFile("save/Default1/save.dat").find("EXITMAP: 3 1 1"), std::string::npos);
  EXPECT_NE(testsupport::ReadFile("save/Default1/trigsave1.dat").find("T: 1 2 1\nREMOVE\n"), std::string::npos);
}

TEST_F(GameSave, SaveLoadSaveGivesTheSameFiles) {
  Enter();
  auto* t = static_cast<CGTrigger*>(game->TriggerList->GetByID(2));
  t->TrigFlags |= CGTrigger::kDone;
  game->QMap->SetTriggerRect(0, 4, 4, 4, 4);
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  const auto first = Files();
  game = std::make_unique<CGame>();
  ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
  ASSERT_EQ(game->LoadGameDat(), 1);
  ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  // The fired REMOVE trigger stays off its cell.
  EXPECT_EQ(game->QMap->GetTrigger(4, 4), 0);
  EXPECT_EQ(game->QMap->GetTrigger(1, 1), 1);
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_EQ(Files(), first);
}

}  // namespace
