// Q on the demo's field when the save cannot be written: the previous save
// stays as it was, the error line comes, and play goes on.
#include <filesystem>
#include <map>

#include "demo_play_fixture.h"

namespace {

namespace fs = std::filesystem;

class DemoSaves : public DemoPlayTest {
 protected:
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.Root() + "/save"))
      if (e.is_regular_file()) files[e.path().string()] = testsupport::ReadFile(e.path().string());
    return files;
  }
};

TEST_F(DemoSaves, AFailedSaveOnQuitKeepsThePreviousSaveAndPlayGoesOn) {
  ASSERT_EQ(game->SaveCurrentGame(), 1);
  // A directory where the trigger save goes: the save cannot put its files in place.
  const std::string blocked = dir.Root() + "/save/Default1/trigsave1.dat";
  fs::remove(blocked);
  fs::create_directories(blocked + "/inside");
  const auto before = Files();
  ASSERT_TRUE(before.count(dir.Root() + "/save/Default1/save.dat"));
  game->PartyX = me->X = 5;  // something to save
  Keys("key Y\n");
  ClearPrintedLines();
  LRESULT result = 0;
  ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, 'Q', 0, &result);
  const std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "Do you wish to save the game? YES"));
  EXPECT_TRUE(Has(lines, "ERROR (GAME UI): Error in game routine"));
  EXPECT_FALSE(Has(lines, "Are you sure you want to quit?"));
  EXPECT_FALSE(AIsQuitting());
  EXPECT_EQ(game->GameInPlay, 1);
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(fs::is_directory(blocked));
  for (const auto& e : fs::directory_iterator(dir.Root() + "/save/Default1"))
    EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path();
}

}  // namespace
