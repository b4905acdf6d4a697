// The cheat commands that load maps, driven by keys through the menu on a
// small scenario: teleporting, setting the map back and resetting the game.
#include <filesystem>
#include <string>
#include <vector>

#include "support/engine_globals.h"
#include "support/text_match.h"
#include "world/item_fixture.h"
#include "world/map_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Has;

// Runs each command against a real game on two generated maps, with the keys played from a
// headless script. The text display is kept in td because the input object is built on it; members
// are destroyed in reverse order, so input goes before td.
class CheatMapCommands : public MapTest {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    ASSERT_EQ(ACreateMainWindow(0, 0, 800, 600), 1);
    ASetMessageHandler(&handler);
    td = std::make_unique<CTextDisplay>();
    td->SetWindow(gMainWindow, 0, 0);
    td->SetSize(80, 30);
    ASSERT_EQ(td->InitBuffer(400), 1);
    ASSERT_EQ(td->SetDefaultFont(1, nullptr), 1);
    input = std::make_unique<CTextInput>(td.get());
    handler.input = input.get();
    SetCurrentInput(input.get());
    SetCurrentTD(td.get());
    // The window, display and input are current before the base SetUp runs, and game is touched
    // only after it.
    MapTest::SetUp();
    game->CheatAllowed = 1;
    game->GameInPlay = 1;
    game->MainTextDisplay = td.get();
    Grid(1);
    // Map 2 is 10 cells wide and 8 high, so its last valid column is 9; the teleport test relies
    // on column 10 being outside it.
    Grid(2, 10, 8);
    MapData(1, "CLIST: 4\nC: 1 1 1 1\nEND\n");
    // The party starts on map 1 at cell 2,1, a place none of the teleports below aims at.
    ASSERT_EQ(game->ChangeMap(1, 2, 2, 1), 1);
  }
  void TearDown() override {
    // The base goes first, while the display still exists. The globals are then cleared because td
    // and input die with the fixture and must not stay reachable.
    MapTest::TearDown();
    handler.input = nullptr;
    SetCurrentInput(nullptr);
    SetCurrentTD(nullptr);
    ASetMessageHandler(nullptr);
    ClearPrintedLines();
  }
  std::vector<std::string> Menu(const std::string& keys) {
    ClearPrintedLines();
    // The script has to be loaded before the menu runs, since the menu takes its keys from it. Old
    // lines are cleared first, so the result holds this run alone.
    EXPECT_TRUE(win::headless::LoadScript(keys));
    game->CheatMenu();
    return PrintedLines();
  }

  ItemInputHandler handler;
  std::unique_ptr<CTextDisplay> td;
  std::unique_ptr<CTextInput> input;
};

TEST_F(CheatMapCommands, TeleportToACellOrTheArrivalPointAndRefusalsBeforeLeaving) {
  // T and E pick the command; then come the map, the column and the row, each closed by RETURN:
  // map 2, cell 5,6.
  Menu("key T\nkey E\ntype 2\nkey RETURN\ntype 5\nkey RETURN\ntype 6\nkey RETURN\n");
  EXPECT_EQ(game->CurrentMapID(), 2);
  EXPECT_EQ(game->PartyX, 5);
  EXPECT_EQ(game->PartyY, 6);
  EXPECT_EQ(game->MapEntryTurn, 0);
  // A map that cannot be loaded, and a cell past the map's edge: refused,
  // and the party stays where it is.
  for (const char* keys : {"type 3\nkey RETURN\nkey RETURN\n",
                           "type 1\nkey RETURN\ntype 8\nkey RETURN\ntype 0\n"
                           "key RETURN\n",
                           "type 2\nkey RETURN\ntype 10\nkey RETURN\ntype 0\nkey RETURN\n"}) {
    EXPECT_TRUE(Has(Menu(std::string("key T\nkey E\n") + keys), "ERROR: Command failed")) << keys;
    EXPECT_EQ(game->CurrentMapID(), 2) << keys;
    EXPECT_EQ(game->PartyX, 5) << keys;
  }
  // Back to map 1, so that the next teleport to map 2 is a real change of map and not a move
  // within it.
  ASSERT_EQ(game->ChangeMap(1, 2, 2, 1), 1);
  // Without a column: the map's arrival point.
  Menu("key T\nkey E\ntype 2\nkey RETURN\nkey RETURN\n");
  EXPECT_EQ(game->CurrentMapID(), 2);
  // Stops the test here if no map is loaded, as the next lines read through the pointer.
  ASSERT_NE(game->MapObject, nullptr);
  EXPECT_EQ(game->PartyX, game->MapObject->StartX);
  EXPECT_EQ(game->PartyY, game->MapObject->StartY);
}

TEST_F(CheatMapCommands, ReloadMapDropsTheSavedStateAndBringsTheCreatureBack) {
  ASSERT_NE(Creature(1), nullptr);
  // The creature is taken off the live map and the saved list written below is empty, so it can
  // only come back from the map's own data.
  ASSERT_EQ(game->RemoveCreature(Creature(1)), 1);
  dir.WriteRaw("save/Default1/map1.dat", "QUORVELDAN1987 DATA V1\nCLIST: 4\nEND\n");
  dir.WriteRaw("save/Default1/qmstack1.dat", "");
  // Moved off the arrival cell 2,1, so that a reload which put the party back there would be
  // noticed.
  game->PartyX = 4;
  game->PartyY = 3;
  const std::vector<std::string> lines = Menu("key R\nkey L\n");
  EXPECT_FALSE(Has(lines, "ERROR: Command failed"));
  EXPECT_FALSE(fs::exists("save/Default1/map1.dat"));
  EXPECT_FALSE(fs::exists("save/Default1/qmstack1.dat"));
  ASSERT_NE(Creature(1), nullptr);
  EXPECT_EQ(Creature(1)->X, 1);
  EXPECT_EQ(game->PartyX, 4);
  EXPECT_EQ(game->PartyY, 3);
}

}  // namespace
