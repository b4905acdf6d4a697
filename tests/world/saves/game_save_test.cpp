// The whole-game save: save.dat, the order of the steps, and a save that
// fails at any step or while its files are put in place without costing the
// previous save.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_set.h"
#include "data/maps/placed_objects.h"
#include "data/saves/save_dirs.h"
#include "framework/files/commit_hook.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/word_list.h"
#include "support/host_runner.h"
#include "support/text_match.h"
#include "world/map_fixture.h"
#include "world/saves/g_trigger.h"

namespace {

namespace fs = std::filesystem;

// Makes every step of the given name fail, as a failing system call would.
struct RefuseStep {
  static inline std::string name;
  static int Hook(const char* step, const char*) { return name != step; }
  explicit RefuseStep(const char* step) {
    name = step;
    ASetCommitHook(&Hook);
  }
  ~RefuseStep() { ASetCommitHook(nullptr); }
};

class GameSave : public MapTest {
 protected:
  // With crowd, the map holds rats enough to make its file the largest.
  void Enter(bool crowd = false) {
    Grid(1, 20, 10);
    std::string rats;
    for (int n = 2; crowd && n < 20; ++n) rats += "C: " + std::to_string(n) + " " + std::to_string(n) + " 8 3\n";
    MapData(1, "SAVE: 1\nTRIGGERLIST: 1\nCLIST: 20\nC: 1 1 2 3\n" + rats + "END\nILIST: 2\nI: 1 1 2 3\nEND\n");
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
      {[](CGame* g) {
         g->ExitMap1 = {4, 5, 6};
       },
       "EXITMAP: 4 5 6\n"},
      {[](CGame* g) {
         g->ExitMap2 = {7, 1, 2};
       },
       "EXITMAP2: 7 1 2\n"},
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
  }
  // ...and a commit whose journal cannot take its name.
  {
    RefuseStep refuse("commit");
    EXPECT_EQ(game->SaveCurrentGame(), 0);
    EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (SaveCurrentGame): Could not put the saved files in place in save\\Default1"));
    EXPECT_EQ(Files(), before);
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

// The steps of a save as the test seam counts them; killAt ends the process
// (as a crash would, nothing cleaned up) when that step comes.
struct CountSteps {
  static inline int count = 0, killAt = 0;
  static int Hook(const char*, const char*) {
    if (++count == killAt) _exit(0);
    return 1;
  }
  explicit CountSteps(int kill = 0) {
    count = 0, killAt = kill;
    ASetCommitHook(&Hook);
  }
  ~CountSteps() { ASetCommitHook(nullptr); }
};

// Runs body in a child process; its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(body());
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class GameSaveTrials : public GameSave {
 protected:
  // A game with a character, a save version and a saved game; then the game
  // moves on, so the next save changes every file.
  void Played() {
    Enter(true);
    auto* pc = new CPCObject;  // the game frees its character
    pc->Creature = new CGCreature;
    pc->Creature->Def = new CGCreatureDef;
    game->ActivePC = pc;
    game->SaveVersion = new char[3]{'v', '2', 0};
    ASSERT_EQ(game->SaveCurrentGame(), 1);
    before = Files();
    fs::copy("save", "save-before", fs::copy_options::recursive);
    auto* t = static_cast<CGTrigger*>(game->TriggerList->GetByID(2));
    t->TrigFlags |= CGTrigger::kDone;
    game->QMap->SetTriggerRect(0, 4, 4, 4, 4);
    game->ExitMap1 = {3, 1, 1};
    game->PartyX = 5;
    game->Facing = 1;
    static_cast<CGItem*>(game->ItemList->GetList()[0])->X = 7;
    delete[] game->SaveVersion;
    game->SaveVersion = new char[3]{'v', '3', 0};
    {
      CountSteps all;
      ASSERT_EQ(game->SaveCurrentGame(), 1);
      steps = CountSteps::count;
    }
    after = Files();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [path, text] : before) {
      if (path.find("qmstack") == std::string::npos) {
        EXPECT_NE(after.at(path), text) << path;
      }
    }
    Restore();
  }
  static void Restore() {
    fs::remove_all("save");
    fs::copy("save-before", "save", fs::copy_options::recursive);
  }
  void TearDown() override {
    fs::remove_all("save-before");
    GameSave::TearDown();
  }
  std::map<std::string, std::string> before, after;
  int steps = 0;
};

TEST_F(GameSaveTrials, AKillAtAnyStepLeavesThePreviousOrTheNewSaveWholeForTheNextStart) {
  Played();
  bool switched = false;
  for (int n = 1; n <= steps; ++n) {
    Restore();
    EXPECT_EQ(InChild([&] {
                CountSteps kill(n);
                game->SaveCurrentGame();
                return 3;  // the kill never came
              }),
              0)
        << n;
    // What the next start does before it reads the save.
    ASSERT_EQ(RecoverSaves(), 1) << n;
    const auto got = Files();
    EXPECT_TRUE(got == before || got == after) << "killed at step " << n << " of " << steps;
    if (got == after) switched = true;
    EXPECT_EQ(got == after, switched) << "killed at step " << n;
  }
  EXPECT_TRUE(switched);
}

TEST_F(GameSaveTrials, WritesThatFailPutNoCutFileInPlaceAndTheSaveSaysSo) {
  Played();
  // File-size limits that only the map's file (the largest) passes: cut
  // just before its end, and halfway between it and the next largest.
  const size_t map = after.at("save/Default1/map1.dat").size();
  size_t next = 0;
  for (const auto& [path, text] : after)
    if (path != "save/Default1/map1.dat" && text.size() > next) next = text.size();
  ASSERT_LT(next + 16, map);
  for (const size_t limit : {map - 1, (map + next) / 2}) {
    Restore();
    const int status = InChild([&] {
      struct rlimit cap = {limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &cap) != 0) return 4;
      std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
      ClearPrintedLines();
      const int saved = game->SaveCurrentGame();
      std::ofstream("lines.txt") << (PrintedLines().empty() ? "" : PrintedLines().back());
      return saved == 0 ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << limit;
    const std::string line = testsupport::ReadFile("lines.txt");
    EXPECT_TRUE(line.rfind("ERROR (SaveObjectList): Could not write file: save\\Default1\\map1.dat", 0) == 0 ||
                line.rfind("ERROR (SaveMapGameDat): Could not write file: save\\Default1\\map1.dat", 0) == 0)
        << line;
    // Nothing changed, and no temporary is left.
    EXPECT_EQ(Files(), before) << limit;
    fs::remove("lines.txt");
  }
}

// The character's file keeps the map the party stands on, its cell and its
// facing, so a game saved away from the start map is loaded back there.
TEST_F(GameSave, TheCharacterKeepsTheMapCellAndFacingOfTheParty) {
  Enter();
  auto* pc = new CPCObject;  // the game frees its character
  pc->Creature = new CGCreature;
  pc->Creature->Def = new CGCreatureDef;
  game->ActivePC = pc;
  Grid(2, 12, 8);
  MapData(2, "SAVE: 1\n");
  ASSERT_EQ(game->ChangeMap(2, 3, 4, 1), 1);
  game->Facing = 2;
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_TRUE(testsupport::Has({testsupport::ReadFile("save/Default1/pc.dat")}, "POS: 2 3 4 2"))
      << testsupport::ReadFile("save/Default1/pc.dat");
  EXPECT_EQ(game->ActivePC->MapID, 2);
}

TEST_F(GameSave, ThePlayersInventoryOrderComesBackWithTheLinesAfterIt) {
  Enter();
  auto* defs = new CVPList;
  ASSERT_EQ(defs->Init(3), 1);
  for (uint16_t id = 1; id <= 3; ++id) {
    auto* def = new CGItemDef;
    def->DefID = id;
    defs->Set(id, def);
  }
  // Three definitions in place of the scenario's one, given back at the end.
  struct Swap {
    CGame* game;
    CVPList* kept;
    ~Swap() {
      for (int32_t id = 1; id <= game->ItemDefs->GetSize(); ++id)
        delete static_cast<CGItemDef*>(game->ItemDefs->Get(id));
      delete game->ItemDefs;
      game->ItemDefs = kept;
    }
  } swap{game.get(), game->ItemDefs};
  game->ItemDefs = defs;
  auto* order = new CWORDList;
  order->values = new uint16_t[3]{3, 1, 2};
  order->count = 3;
  game->InvOrderList = order;
  game->InvOptions |= 1;
  ASSERT_EQ(game->SaveGameDat(), 1);
  delete game->InvOrderList;
  game->InvOrderList = nullptr;
  game->InvOptions = 0;
  ASSERT_EQ(game->LoadGameDat(), 1);
  ASSERT_NE(game->InvOrderList, nullptr);
  ASSERT_EQ(game->InvOrderList->count, 3);
  EXPECT_EQ(game->InvOrderList->values[0], 3);
  EXPECT_EQ(game->InvOrderList->values[1], 1);
  EXPECT_EQ(game->InvOrderList->values[2], 2);
  EXPECT_EQ(game->InvOptions & 1, 1);
  // The line after the order is still read.
  dir.WriteRaw("save/Default1/save.dat",
               "QUORVELDAN1987 DATA V1\n\nINVORDER: 2 2 1\nWON: 1\nINVORDER: 1 3 \nXTURNS: 4\n");
  ClearPrintedLines();
  ASSERT_EQ(game->LoadGameDat(), 1);
  EXPECT_EQ(game->Won, 1);
  EXPECT_EQ(game->ExtraTurns, 4);
  EXPECT_TRUE(testsupport::Has(PrintedLines(),
                               "WARNING (LoadGameDat): Inventory order already defined; deleting existing list"));
  ASSERT_NE(game->InvOrderList, nullptr);
  EXPECT_EQ(game->InvOrderList->count, 1);
  EXPECT_EQ(game->InvOrderList->values[0], 3);
}

TEST_F(GameSave, OnAZoomMapTheGridIsSavedWithTheGame) {
  dir.Write("MAPSET.dat", "QUORVELDAN1987 DATA V1\nM: 1 1\n");
  Enter();
  game->MapObject->Grid->data[0] = 9;  // a cell the generator would have laid
  // Off a zoom map no grid is written; on one the map's grid is, and the map
  // set takes it from the save the next time the map is built.
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  EXPECT_FALSE(fs::exists("save/Default1/1.map"));
  game->OnZoomMap = 1;
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  ASSERT_TRUE(fs::exists("save/Default1/1.map"));
  CGMap* loaded = nullptr;
  ASSERT_EQ(LoadCreateMap(&loaded, 1, 1), 1);
  std::unique_ptr<CGMap> owned(loaded);
  EXPECT_EQ(loaded->GetCell(0, 0), 9);
  EXPECT_EQ(loaded->GetCell(1, 0), game->MapObject->GetCell(1, 0));
  // Without a grid there is nothing to save, and the save says so.
  CBArray* grid = game->MapObject->Grid;
  game->MapObject->Grid = nullptr;
  ClearPrintedLines();
  EXPECT_EQ(game->SaveCurrentGame(), 0);
  game->MapObject->Grid = grid;
  EXPECT_TRUE(testsupport::Has(PrintedLines(), "ERROR (SaveMap): Could not get map array for map 1"));
  game->OnZoomMap = 0;
}

}  // namespace
