// A new game whose start map is shown in first person: the view placed and
// drawn on the window, its steps, turns and animation, the view map opened
// over it, and a scenario whose vector tiles do not load.
#include <gtest/gtest.h>

#include <string>

#include "data/maps/g_map.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/lists/b_array.h"
#include "shell_fixture.h"

namespace {

constexpr int kFPScale = 2;

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}
constexpr int kImageW = 256, kImageH = 128;

// Colours as the window holds them (0x00RRGGBB).
constexpr uint32_t kFront = 0x0000C8;  // a wall seen from the front
constexpr uint32_t kSide = 0x009600;   // a wall seen from the side
constexpr uint32_t kTorch0 = 0xC80000, kTorch1 = 0xFFFF00;

// A map grid file: the header lines, then the 16-bit cells row by row.
std::string GridFile(int width, int height, const std::string& rows) {
  std::string text = "QUORVELDAN1987 B1 V1\n" + std::to_string(height) + " " + std::to_string(width) + " 2\n<Data>\n";
  for (char c : rows) text += std::string{static_cast<char>(c - '0'), 0};
  return text;
}

// An overhead tile set of one frame and the tiles 1 to 3 of the map.
std::string TileSet() {
  return "QUORVELDAN1987 DATA V1\n"
         "FS: 1 8 8 4 8\n"
         "F: 1 1\n"
         "END\n"
         "TS: 1 8 1\n"
         "T: 1 1; UNBLOCKED LAND 0 \"Floor\"\n"
         "T: 2 1; BLOCKED BLOCKED 0 \"Wall\"\n"
         "T: 3 1; BLOCKED BLOCKED 0 \"Torch\"\n";
}

std::string FrameFile(int size) {
  std::string text = "QUORVELDAN1987 B1 V1\n" + std::to_string(size) + " " + std::to_string(size) + " 4\n<Data>\n";
  for (int i = 0; i < size * size; ++i) text += std::string{0x20, 0x40, 0x60, 0};
  return text;
}

class FirstPersonGame : public ShellTest {
 protected:
  // A corridor running north between walls, a torch on the wall at its end;
  // the game starts at its south end facing north, in first person.
  void WriteScenario() {
    dir.Write("main.cfg", "FONTSIZE: 1\nFSFONTSIZE: 1\nSCREENSIZE: 70 36\nTIMER: 250\nTITLE: FP\nFPSCALE: 2\n");
    dir.Write("scenario.dat", "SCENARIOID: \"FP\"\nSTARTMAP: 1\n");
    dir.Write("objdefs.dat", "QUORVELDAN1987 DATA V1\n");
    dir.Write("pc.dat", "QUORVELDAN1987 DATA V1\n!GENERAL\nDEF: 3 LAND\n!CHARACTER\nNAME: Tester\nHP: 5 5\n");
    for (const char* prefix : {"", "VM"}) {
      dir.Write(std::string(prefix) + "TILESET.dat", TileSet());
      dir.Write(std::string(prefix) + "1.til", FrameFile(8));
    }
    dir.Write("MAPSET.dat", "QUORVELDAN1987 DATA V1\nM: 1 hall ; 2 4 0\nFP\n");
    dir.Write("hall.map", GridFile(5, 6,
                                   "22222"
                                   "22322"
                                   "22122"
                                   "22122"
                                   "22122"
                                   "22222"));
    dir.Write("VFSET.dat",
              "QUORVELDAN1987\n"
              "FS: 5\n"
              "F: 1 2\nCOLOR 0 0 200\nBOX 0 0 255 127\n"
              "F: 2 2\nCOLOR 0 150 0\nBOX 0 0 63 127\n"
              "F: 3 2\nCOLOR 0 150 0\nBOX 192 0 255 127\n"
              "F: 4 2\nCOLOR 200 0 0\nBOX 0 0 255 127\n"
              "F: 5 2\nCOLOR 255 255 0\nBOX 0 0 255 127\n");
    dir.Write("VTSET.dat", std::string("QUORVELDAN1987\n") + VTiles());
  }

  static std::string VTiles() {
    return "TS: 3\n"
           "T: 1 7 1 UNBLOCKED LAND 1 \"Floor\"\n"
           "T: 2 7 1 BLOCKED BLOCKED 2 \"Wall\"\nP: 0 1\nP: 1 2\nP: 2 3\n"
           "T: 3 7 2 BLOCKED BLOCKED 3 \"Torch\"\nP: 0 4 5\nP: 1 2\nP: 2 3\n";
  }

  void NewGame() {
    Start(nullptr);
    Keys("key Y\n");
    LRESULT result = 0;
    ui->HandleMessage(gMainWindow, win::WM_KEYDOWN, '1', 0, &result);
  }

  void Send(UINT message, WPARAM wParam) {
    LRESULT result = 0;
    ui->HandleMessage(gMainWindow, message, wParam, 0, &result);
  }

  // The window pixel showing the image pixel (x, y) of the view; row 0 of
  // the image is at the bottom.
  uint32_t Shown(int x, int y) const {
    int sx = 0, sy = 0;
    ui->FPDisplay->GetScreenPos(&sx, &sy);
    const win::Frame* window = win::GetFrame(gMainWindow);
    const size_t px = static_cast<size_t>(sx + x * kFPScale),
                 py = static_cast<size_t>(sy + (kImageH - 1 - y) * kFPScale);
    return window->pixels[py * window->width + px] & 0xFFFFFFu;
  }
};

TEST_F(FirstPersonGame, TheStartMapOpensInFirstPersonAndItsViewWalksTurnsAndAnimates) {
  WriteScenario();
  NewGame();
  CGame* game = ui->Game;
  ASSERT_NE(game, nullptr);
  ASSERT_NE(ui->FPDisplay, nullptr) << Join(Ring(ui->MainTD));
  EXPECT_FALSE(Shows(ui->MainTD, "ERROR")) << Join(Ring(ui->MainTD));
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeFirstPerson);
  EXPECT_EQ(game->DisplayMode, 2);

  // Centred in the map area as the overhead view is, at the view's own scale.
  int fx = 0, fy = 0, ox = 0, oy = 0, cells = 0, rows = 0;
  ui->FPDisplay->GetScreenPos(&fx, &fy);
  ui->OHDisplay->GetScreenPos(&ox, &oy);
  ui->OHDisplay->GetCellCount(&cells, &rows);
  EXPECT_EQ(fx + kImageW * kFPScale / 2, ox + cells * 8 * ui->Scale / 2);
  EXPECT_EQ(fy + kImageH * kFPScale / 2, oy + rows * 8 * ui->Scale / 2);

  // Facing north from (2, 4): the torch on the wall three cells ahead in
  // the middle, the side walls of the second row left and right of it.
  EXPECT_EQ(Shown(128, 64), kTorch0);
  EXPECT_EQ(Shown(100, 52), kSide);
  EXPECT_EQ(Shown(150, 70), kSide);
  EXPECT_EQ(Shown(10, 10), kSide);  // the nearest wall on the left
  EXPECT_EQ(Shown(128, 20), 0u);    // the floor is not drawn
  ASSERT_TRUE(win::WritePng((dir.Root() + "/out/fp-start.png").c_str(), *win::GetFrame(gMainWindow)));

  // The timer moves the torch's animation on, tick by tick.
  Send(win::WM_TIMER, 0);
  EXPECT_EQ(Shown(128, 64), kTorch1);
  Send(win::WM_TIMER, 0);
  EXPECT_EQ(Shown(128, 64), kTorch0);

  // Up advances: the torch two cells away covers the side walls of before.
  Send(win::WM_KEYDOWN, win::VK_UP);
  EXPECT_EQ(game->PartyY, 3);
  EXPECT_EQ(game->Facing, 0);
  EXPECT_EQ(Shown(100, 52), kTorch0);
  EXPECT_EQ(Shown(128, 64), kTorch0);

  // Right turns to the east: the wall beside the corridor, one cell ahead.
  Send(win::WM_KEYDOWN, win::VK_RIGHT);
  EXPECT_EQ(game->Facing, 1);
  EXPECT_EQ(Shown(128, 64), kFront);
  EXPECT_EQ(Shown(70, 40), kFront);
  EXPECT_EQ(Shown(10, 10), 0u);  // the corridor's open side on the left
}

TEST_F(FirstPersonGame, TheHostShowsTheViewAndTakesItsKeys) {
  WriteScenario();
  testsupport::HostRun run =
      testsupport::RunHost(dir.Root(), "key 1\nwait 600\nsnap fp\nkey UP\nkey RIGHT\nsnap keys\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  const std::vector<std::string> shown = testsupport::SnapLines(run, "fp");
  EXPECT_TRUE(Has(shown, "Initializing game ... Done")) << Join(shown);
  EXPECT_FALSE(Has(shown, "ERROR")) << Join(shown);
  const std::string png = testsupport::ReadFile(run.outDir + "/fp.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const std::vector<std::string> keys = testsupport::SnapLines(run, "keys");
  EXPECT_TRUE(Has(keys, "CMD: ADVANCE")) << Join(keys);
  EXPECT_TRUE(Has(keys, "CMD: RIGHT")) << Join(keys);
}

TEST_F(FirstPersonGame, TheViewMapOpenedInFirstPersonOnlyBorrowsTheOverlay) {
  WriteScenario();
  NewGame();
  CGame* game = ui->Game;
  ASSERT_NE(game, nullptr);
  ASSERT_NE(ui->FPDisplay, nullptr);
  ASSERT_NE(ui->VMDisplay, nullptr);
  if (!ui->FPDisplay->GetOverlay()) {
    ASSERT_EQ(game->CreateDisplayOverlay(), 1);
  }
  CBArray* overlay = ui->FPDisplay->GetOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(game->SetOverlayTile(2, 2, 3), 1);

  ASSERT_EQ(game->OpenViewMap(), 1);
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeViewMap);
  ASSERT_EQ(game->CloseViewMap(), 1);
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeFirstPerson);
  // The engine still owns its overlay, whole (the sanitizer build catches a free).
  EXPECT_EQ(ui->FPDisplay->GetOverlay(), overlay);
  ASSERT_EQ(game->RedrawAll(), 1);
  EXPECT_EQ(Shown(128, 64), kTorch0);  // the overlay's torch two rows ahead: drawn over the floor
  EXPECT_EQ(Shown(100, 52), kTorch0);
}

TEST_F(FirstPersonGame, ABrokenVectorTileSetLeavesTheGameWithoutTheView) {
  WriteScenario();
  dir.Write("VTSET.dat", "QUORVELDAN1987\nTS: 1\nP: 0 1\n");
  NewGame();
  EXPECT_EQ(ui->FPDisplay, nullptr);
  EXPECT_EQ(ui->VTileSet, nullptr);
  EXPECT_EQ(ui->VFrameSet, nullptr);
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR (LoadCreateVTileSet): Failed")) << Join(Ring(ui->MainTD));
  EXPECT_TRUE(Shows(ui->MainTD, "ERROR: FP map display undefined")) << Join(Ring(ui->MainTD));
}

}  // namespace
