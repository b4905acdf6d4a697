// Image: a picture of the scenario's data shown over the map view from a
// script, kept in one record, and Image DONE giving the view back.
#include "display/ba_display.h"
#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"
#include "platform/win.h"
#include "world/map_fixture.h"

namespace {

class ImageCommand : public MapTest {
 protected:
  void SetUp() override {
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ASSERT_EQ(ACreateMainWindow(0, 0, 200, 200), 1);
    MapTest::SetUp();
    Grid(1);
    ASSERT_EQ(game->ChangeMap(1, -1, -1, 1), 1);
    ASSERT_EQ(image.SetPosition(0, 0, 1), 1);
    game->AttachImageDisplay(&image);
    CBArray picture;
    ASSERT_EQ(picture.Init(10, 8, 4), 1);
    picture.Fill(3);
    ASSERT_EQ(picture.Save("DATA1\\sign.til"), 1);
    ClearPrintedLines();
  }
  void TearDown() override {
    game->AttachImageDisplay(nullptr);
    MapTest::TearDown();
  }
  // Runs the lines as script 1; the printed lines, cleared.
  std::vector<std::string> Run(const std::vector<std::string>& lines, int expect = 1) {
    std::string text = "SCRIPT: " + std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    dir.Write("script1.dat", text + "END\n");
    EXPECT_EQ(game->RunScriptByID(1, 0), expect);
    std::vector<std::string> printed = PrintedLines();
    if (!printed.empty() && printed.back().empty()) printed.pop_back();
    ClearPrintedLines();
    return printed;
  }
  CBADisplay image;
};

TEST_F(ImageCommand, ShowsCentredReusesTheRecordAndGivesTheViewBack) {
  // Runs nested in an outer one, so that the picture stays up between them.
  game->ScriptDepth = 1;
  EXPECT_EQ(Run({"10 Image sign.til"}), std::vector<std::string>{});
  ASSERT_NE(game->ScriptImage, nullptr);
  CBArray* first = game->ScriptImage;
  EXPECT_EQ(first->width, 10);
  EXPECT_EQ(first->data[0], 3);
  EXPECT_EQ(control.UIMode, kUIModeImage);
  // The view is 5 x 5 cells of 4 pixels: 20 x 20.
  EXPECT_EQ(image.x, 5);
  EXPECT_EQ(image.y, 6);
  EXPECT_EQ(Run({"10 Image sign.til"}), std::vector<std::string>{});
  EXPECT_EQ(game->ScriptImage, first);
  EXPECT_EQ(Run({"10 Image DONE"}), std::vector<std::string>{});
  EXPECT_EQ(game->ScriptImage, nullptr);
  EXPECT_EQ(control.UIMode, kUIModeOverhead);
  // DONE without a picture gives the view back all the same.
  control.UIMode = kUIModeImage;
  EXPECT_EQ(Run({"10 Image DONE"}), std::vector<std::string>{});
  EXPECT_EQ(control.UIMode, kUIModeOverhead);
  game->ScriptDepth = 0;
}

TEST_F(ImageCommand, APictureStillUpComesDownWithTheOutermostRun) {
  EXPECT_EQ(Run({"10 Image sign.til", "20 M shown"}), std::vector<std::string>{"shown"});
  EXPECT_EQ(game->ScriptImage, nullptr);
  EXPECT_EQ(control.UIMode, kUIModeOverhead);
}

TEST_F(ImageCommand, NamesThatCannotBeShown) {
  for (const char* name : {"missing.til", "..\\..\\x.img", "../sign.til", "/etc/passwd", "C:\\x.img"}) {
    EXPECT_EQ(Run({std::string("10 Image ") + name}, 0),
              (std::vector<std::string>{std::string("SCRIPT ERROR (Image): Could not display ") + name,
                                        "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}))
        << name;
  }
  EXPECT_EQ(Run({"10 Image"}, 0),
            (std::vector<std::string>{"SCRIPT ERROR (Image): Argument underrun", "SCRIPT ERROR: Line 0",
                                      "ERROR (RunScript): Could not run script"}));
}

}  // namespace
