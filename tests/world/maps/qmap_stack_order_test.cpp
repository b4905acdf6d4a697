// The stack-order file: written for stacked cells only, read back over the
// cells' existing entries, and refused when it names other objects.
#include <filesystem>

#include "support/host_runner.h"
#include "world/map_fixture.h"

namespace {

namespace fs = std::filesystem;

class StackOrder : public MapTest {
 protected:
  void Enter() {
    game = std::make_unique<CGame>();
    ASSERT_EQ(game->Init(&control, display.get(), 1), 1);
    ClearPrintedLines();
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
  }
  std::vector<uint16_t> Kinds(int x, int y) {
    std::vector<uint16_t> kinds;
    for (uint16_t i = game->QMap->GetTopIndex(x, y); i; i = game->QMap->GetEntry(i, 0, 0)->Next)
      kinds.push_back(game->QMap->GetEntry(i, 0, 0)->Kind);
    return kinds;
  }
  static std::string Text(const std::string& path) { return testsupport::ReadFile(path); }
};

TEST_F(StackOrder, OneStackedCellIsWrittenLineByLine) {
  Grid(1);
  MapData(1, "CLIST: 4\nC: 1 1 2 3\nC: 2 1 5 5\nEND\nILIST: 2\nI: 1 1 2 3\nEND\n");
  fs::create_directories("save/Default1");
  Enter();
  ASSERT_EQ(game->SaveQMapStackOrder(), 1);
  EXPECT_EQ(Text("save/Default1/qmstack1.dat"), "STACK: 2 3\nE: 1 1 0\nE: 4 1 0\n");
  // Without a stacked cell there is no file.
  MapData(1, "CLIST: 4\nC: 1 1 2 3\nEND\n");
  fs::remove("save/Default1/qmstack1.dat");
  Enter();
  ASSERT_EQ(game->SaveQMapStackOrder(), 1);
  EXPECT_FALSE(fs::exists("save/Default1/qmstack1.dat"));
}

TEST_F(StackOrder, AReversedFileBringsTheLowerObjectAndItsTileOnTop) {
  Grid(1);
  MapData(1, "CLIST: 4\nC: 1 1 2 3\nEND\nILIST: 2\nI: 1 1 2 3\nEND\n");
  dir.WriteRaw("save/Default1/qmstack1.dat", "STACK: 2 3\nE: 4 1 7\nE: 1 1 0\n");
  Enter();
  EXPECT_EQ(Kinds(2, 3), (std::vector<uint16_t>{kQMItem, kQMCreature}));
  EXPECT_EQ(game->QMap->GetTop(2, 3, 0)->Mark, 7);
  EXPECT_EQ(OverlayAt(2, 3), kItemTile);
  EXPECT_FALSE(Printed("WARNING"));
}

TEST_F(StackOrder, FilesThatDoNotFitTheCellsAreRefused) {
  Grid(1);
  MapData(1, "CLIST: 4\nC: 1 1 2 3\nEND\nILIST: 2\nI: 1 1 2 3\nEND\n");
  struct Case {
    const char* file;
    std::vector<uint16_t> kinds;  // the cell afterwards
  };
  const Case cases[] = {
      // One line too many: the cell is rewritten, then the load fails.
      {"STACK: 2 3\nE: 4 1 0\nE: 1 1 0\nE: 1 1 0\n", {kQMItem, kQMCreature}},
      // An object the cell does not hold, or one named twice: nothing is rewritten.
      {"STACK: 2 3\nE: 4 1 0\nE: 4 2 0\n", {kQMCreature, kQMItem}},
      {"STACK: 2 3\nE: 4 1 0\nE: 4 1 0\n", {kQMCreature, kQMItem}},
      {"STACK: 2 3\nE: 4 1 0\n", {kQMCreature, kQMItem}},
      {"STACK: 4 4\nE: 1 1 0\n", {kQMCreature, kQMItem}},
      {"STACK: 99 3\nE: 1 1 0\n", {kQMCreature, kQMItem}},
      {"STACK: 2\nE: 1 1 0\n", {kQMCreature, kQMItem}},
      {"E: 1 1 0\n", {kQMCreature, kQMItem}},
      {"STACK: 2 3\nE: 4 1\n", {kQMCreature, kQMItem}},
  };
  for (const Case& c : cases) {
    dir.WriteRaw("save/Default1/qmstack1.dat", c.file);
    Enter();
    EXPECT_TRUE(Printed("ERROR (LoadQMapStackOrder): Load of stack order save file failed")) << c.file;
    EXPECT_TRUE(Printed("WARNING: Could not load stack order")) << c.file;
    EXPECT_EQ(Kinds(2, 3), c.kinds) << c.file;
  }
}

}  // namespace
