// Loading a named save over the current one, and the version and conversion
// answers that load nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/text/messages.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "world/game.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GameLoad, AFailedCopyLeavesTheCurrentSaveWhole) {
  testsupport::ResetEngineGlobals();
  testsupport::ScenarioDir dir;
  dir.WriteRaw("save/Default1/pc.dat", "current\n");
  CGame game;
  game.ScenarioNum = 1;
  EXPECT_EQ(game.LoadNamedGame("save\\missing"), 0);
  EXPECT_EQ(Read("save/Default1/pc.dat"), "current\n");
  EXPECT_FALSE(fs::exists("save/Default1~load"));
}

TEST(GameLoad, ACopiedSaveReplacesTheCurrentOneBeforeItsLoad) {
  testsupport::ResetEngineGlobals();
  testsupport::ScenarioDir dir;
  dir.WriteRaw("save/Default1/pc.dat", "current\n");
  dir.WriteRaw("save/Mine/pc.dat", "MAP: 0\n");
  dir.WriteRaw("save/Default1~load/stale.dat", "old\n");  // left by an earlier load
  CGame game;
  game.ScenarioNum = 1;
  game.StartMap = 0;  // no map to enter: the load itself fails
  EXPECT_EQ(game.LoadNamedGame("save\\Mine"), 0);
  EXPECT_EQ(Read("save/Default1/pc.dat"), "MAP: 0\n");
  EXPECT_FALSE(fs::exists("save/Default1~load"));
}

TEST(GameLoad, ConvertAndLoadOfACurrentSaveLoadsNothing) {
  testsupport::ResetEngineGlobals();
  testsupport::ScenarioDir dir;
  dir.WriteRaw("save/Default1/pc.dat", "x\n");
  CGame game;
  game.ScenarioNum = 1;
  EXPECT_EQ(game.CheckSaveVersion(nullptr), 1);  // no versions to differ
  EXPECT_EQ(game.ConfirmLoadGame(nullptr), 2);
  EXPECT_EQ(game.ActivePC, nullptr);
}

}  // namespace
