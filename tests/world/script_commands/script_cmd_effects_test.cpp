// Sound, FX, TileFX and DrawTiles on the sound log, the virtual clock and the
// headless frame's pixels.
#include <memory>

#include "framework/media/os_window.h"
#include "platform/win.h"
#include "platform/win_draw.h"
#include "platform/win_headless.h"
#include "platform/win_sound.h"
#include "world/script_cell_fixture.h"

namespace {

constexpr UINT kCatch = 0x0400 + 78;

// Takes a copy of the window's frame when the catch message arrives.
class FrameCatcher final : public CMessageHandler {
 public:
  int HandleMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message != kCatch) return 0;
    if (const win::Frame* frame = win::GetFrame(gMainWindow)) caught = *frame;
    *result = 0;
    return 1;
  }
  win::Frame caught;
};

std::string ShortWav() {
  const uint32_t bytes = 80;
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  u32(36 + bytes);
  w += "WAVEfmt ";
  u32(16);
  w += std::string("\x01\x00\x01\x00", 4);
  u32(8000);
  u32(8000);
  w += std::string("\x01\x00\x08\x00", 4);
  w += "data";
  u32(bytes);
  w.append(bytes, '\x80');
  return w;
}

// A tile's colour on the screen: its frames are blue 10 x ID on red and green 10.
uint32_t Colour(uint16_t tile) { return 0x0A0A00u + 10u * tile; }
constexpr uint32_t kBlue = 0x0000FF;

class EffectCommands : public ScriptCellTest {
 protected:
  void SetUp() override {
    ScriptCellTest::SetUp();
    for (int id = 1; id <= 12; ++id) dir.Write(std::to_string(id) + ".wav", ShortWav());
    dir.Write("SSET.dat", "SS: 16\nS: 1 12\n");
    Enter();
    ASSERT_NE(game->SoundSet, nullptr);  // the scenario's, loaded with the definitions
    game->SoundOn = 1;
    ASSERT_EQ(game->RedrawAll(), 1);
    ASetMessageHandler(&catcher);
    win::WaveOutClearLog();
    ClearPrintedLines();
  }
  void TearDown() override {
    ASetMessageHandler(nullptr);
    ScriptCellTest::TearDown();
  }
  // Runs the lines with a catch of the frame 1 ms into them.
  int RunCaught(const std::vector<std::string>& lines) {
    catcher.caught = win::Frame();
    win::headless::InjectMessage(win::headless::Now() + 1, gMainWindow, kCatch, 0, 0);
    return Run(lines);
  }
  // The middle pixel of a screen cell (4-pixel cells, drawn bottom-up).
  static uint32_t CellColour(const win::Frame& f, int cx, int cy) {
    const int x = cx * 4 + 1, y = cy * 4 + 1;
    const int row = y / 4 * 4 + 3 - y % 4;
    if (f.pixels.empty()) return 0xDEAD;
    return f.pixels[static_cast<size_t>(row) * f.width + x];
  }
  uint32_t Caught(int cx, int cy) const { return CellColour(catcher.caught, cx, cy); }
  static uint32_t Now(int cx, int cy) { return CellColour(*win::GetFrame(gMainWindow), cx, cy); }
  // The log lines of the sound file (its name ends the path before ": ").
  static int Played(const std::string& file, const char* also = nullptr) {
    int n = 0;
    for (const std::string& line : win::WaveOutLog()) {
      const std::string name = line.substr(0, line.find(": "));
      const bool same =
          name == file || (name.size() > file.size() && name.ends_with(file) &&
                           (name[name.size() - file.size() - 1] == '/' || name[name.size() - file.size() - 1] == '\\'));
      n += same && (!also || line.find(also) != std::string::npos);
    }
    return n;
  }
  // Virtual milliseconds the lines take.
  uint32_t Takes(const std::vector<std::string>& lines) {
    const uint32_t start = win::headless::Now();
    EXPECT_EQ(Run(lines), 1) << lines[0];
    return win::headless::Now() - start;
  }

  FrameCatcher catcher;
};

TEST_F(EffectCommands, SoundPlaysByNumberOrNameInItsMode) {
  EXPECT_EQ(Run({"10 Sound STEP", "20 Sound 12 -CONTINUAL", "30 Sound 12 -STOP", "40 Sound 8 -SYNC"}), 1);
  EXPECT_EQ(Played("2.wav"), 1);
  EXPECT_GE(Played("12.wav", "stopped"), 1);  // the continual sound is cut short by -STOP
  EXPECT_EQ(Played("8.wav"), 1);
  EXPECT_TRUE(Printed().empty());  // the warnings wait for debug output
  // A second word that names no mode; the mode's own letter case only.
  EXPECT_EQ(Run({"10 Sound 8 -LOOP 5"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (Sound): Invalid option: -LOOP", 0));
  EXPECT_EQ(Run({"10 Sound 8 -sync"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (Sound): Invalid option: -sync", 0));
  EXPECT_EQ(Run({"10 Sound"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (Sound): Argument underrun", 0));
  // Nothing plays while sound is off, and the script goes on.
  game->SoundOn = 0;
  win::WaveOutClearLog();
  EXPECT_EQ(Run({"10 Sound BLIP"}), 1);
  EXPECT_EQ(Played(".wav"), 0);
}

TEST_F(EffectCommands, SoundWarnsOfItsControlModesWhileDebugIsOn) {
  gDebugOn = 1;
  EXPECT_EQ(Run({"10 Sound 8 -USYNC", "20 Sound 8 -WAIT", "30 Sound 8 -ASYNC", "40 Sound 12 -CONTINUAL",
                 "50 Sound 12 -STOP", "60 Sound 8 -SYNC"}),
            1);
  const std::vector<std::string> printed = Printed();
  const std::vector<std::string> warnings = {
      "WARNING (Script, Sound -USYNC): The command must be used again with the -WAIT option to complete USYNC mode",
      "WARNING (Script, Sound -WAIT): This command should only be used to resolve a -USYNC sound",
      "WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, etc.)",
      "WARNING (Script, Sound -STOP): This command should only be used to stop a -CONTINUAL sound",
  };
  size_t found = 0;
  for (const std::string& line : printed)
    if (found < warnings.size() && line.find(warnings[found]) != std::string::npos) ++found;
  EXPECT_EQ(found, warnings.size());
}

TEST_F(EffectCommands, FXFlashesTheCellTheTargetOrTheParty) {
  // A flash paints the black pixels of its cell: the ground's top-left pixel.
  uint8_t* ground = frames->GetByID(kLand);
  ASSERT_NE(ground, nullptr);
  std::fill_n(ground + 3 * 4 * 4, 4, uint8_t{0});  // the frame's last row is the cell's top
  ASSERT_EQ(game->RedrawAll(), 1);
  auto corner = [](const win::Frame& f, int cx, int cy) {
    if (f.pixels.empty()) return 0xDEADu;
    return f.pixels[static_cast<size_t>(cy * 4) * f.width + cx * 4];
  };
  ASSERT_EQ(corner(*win::GetFrame(gMainWindow), 0, 0), 0u);
  game->ScriptObjectX = 1;
  game->ScriptObjectY = 3;
  struct Case {
    const char* line;
    int cx, cy;  // the flashed cell
  };
  const Case cases[] = {
      {"10 FX 6 0 4 1", 4, 1},
      {"10 FX 6", 2, 2},         // no position: the party's cell
      {"10 FX 6 0 -1 5", 2, 2},  // a negative x too
      {"10 FX 6 0 -TARGET", 1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunCaught({c.line}), 1) << c.line;
    EXPECT_EQ(corner(catcher.caught, c.cx, c.cy), kBlue) << c.line;
    EXPECT_EQ(corner(catcher.caught, 0, 0), 0u) << c.line;
    EXPECT_EQ(corner(*win::GetFrame(gMainWindow), c.cx, c.cy), 0u) << c.line;  // the view comes back
  }
  EXPECT_EQ(Run({"10 FX 0 NPCHIT -TARGET", "20 FX 0 BLIP"}), 1);  // type 0 only plays the sound
  EXPECT_EQ(Played("7.wav"), 1);
  EXPECT_EQ(Played("8.wav"), 1);
  EXPECT_EQ(Run({"10 FX"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (FX): Argument underrun", 0));
}

TEST_F(EffectCommands, DamageShowsItsHitByTheEffectModeReadLast) {
  CGCreature* hero = game->ActivePC->Creature;
  hero->Def->HP = 100;
  auto vehicle = std::make_unique<CGVehicle>();
  SetOwnedString(&vehicle->VName, "Skiff");
  struct Case {
    const char* options;
    int sounds;      // NPCHIT played
    bool partyCell;  // the party's cell flashed
    bool farCell;    // a cell away from the party changed
  };
  // The modes that show nothing come last: the frame catch they leave
  // unanswered is not met by a later case.
  const Case cases[] = {
      {"", 1, true, false},
      {"-ZMVEHICLE", 1, true, true},  // the view effect over the whole view
      {"-SOUND", 1, false, false},
      {"-NOFX -SOUND", 1, false, false},
      {"-NOFX", 0, false, false},
      {"-ZMVEHICLE -NOFX", 0, false, false},
      {"-SOUND -NOFX", 0, false, false},
  };
  const win::Frame before = *win::GetFrame(gMainWindow);
  auto pixel = [](const win::Frame& f, int cx, int cy) { return CellColour(f, cx, cy); };
  // No frame caught: nothing was shown long enough to be seen.
  auto changed = [&](int cx, int cy) {
    return !catcher.caught.pixels.empty() && pixel(catcher.caught, cx, cy) != pixel(before, cx, cy);
  };
  // With the sound on, an effect lasts as long as its sound; with it off,
  // the effects hold for the effect delay and their frame is caught.
  for (const uint8_t sound : {1, 0}) {
    game->SoundOn = sound;
    for (const Case& c : cases) {
      hero->CurHP = 100;
      vehicle->CurHP = 50;
      game->ZMVehicle = vehicle.get();
      win::WaveOutClearLog();
      EXPECT_EQ(RunCaught({"10 Damage 1 " + std::string(c.options)}), 1) << c.options;
      if (sound) {
        EXPECT_EQ(Played("7.wav"), c.sounds) << c.options;
      } else {
        EXPECT_EQ(changed(2, 2), c.partyCell) << c.options;
        EXPECT_EQ(changed(0, 4), c.farCell) << c.options;
      }
      EXPECT_EQ(vehicle->CurHP, std::string(c.options).find("-ZMVEHICLE") != std::string::npos ? 49 : 50) << c.options;
    }
  }
  game->ZMVehicle = nullptr;
  Printed();
}

TEST_F(EffectCommands, TileFXPausesAfterEveryFrameForItsCycles) {
  struct Case {
    const char* line;
    uint32_t ms;
  };
  const Case cases[] = {
      {"10 TileFX 4 3", 300},
      {"10 TileFX 4 3 -DELAY -1", 300},  // a negative pause keeps the default
      {"10 TileFX 4 3 -DELAY 0", 0},
      {"10 TileFX 4 2 -DELAY 40 -COLOR 1 2 3 -SOUND 0", 80},
      {"10 TileFX 4 1000 -DELAY 1", 99},  // at most 99 passes
      // The pause is kept in 16 bits, all of them a pause but 65535.
      {"10 TileFX 4 1 -DELAY 32768", 32768},
      {"10 TileFX 4 1 -DELAY 65534", 65534},
      {"10 TileFX 4 1 -DELAY 65535", 100},
      {"10 TileFX 4 1 -DELAY 70000", 4464},
      {"10 TileFX 4 2 -POS 300 2", 0},    // column 44, off the view: nothing, no failure
  };
  for (const Case& c : cases) EXPECT_EQ(Takes({c.line}), c.ms) << c.line;
  EXPECT_TRUE(Printed().empty());
}

TEST_F(EffectCommands, TileFXShowsItsTileOverOneCellOrTheWholeView) {
  game->ScriptObjectX = 4;
  game->ScriptObjectY = 0;
  struct Case {
    const char* line;
    int cx, cy;
  };
  const Case cases[] = {{"10 TileFX 4 1", 2, 2}, {"10 TileFX 4 1 -POS 1 3", 1, 3}, {"10 TileFX 4 1 -TARGET", 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(RunCaught({c.line}), 1) << c.line;
    EXPECT_EQ(Caught(c.cx, c.cy), Colour(4)) << c.line;
    EXPECT_EQ(Caught(c.cx == 0 ? 1 : 0, 4), Colour(kLand)) << c.line;
    EXPECT_EQ(Now(c.cx, c.cy), Colour(kLand)) << c.line;
  }
  EXPECT_EQ(RunCaught({"10 TileFX 4 1 -FS"}), 1);
  for (int cy = 0; cy < 5; ++cy)
    for (int cx = 0; cx < 5; ++cx) EXPECT_EQ(Caught(cx, cy), Colour(4)) << cx << "," << cy;
  EXPECT_EQ(Now(0, 0), Colour(kLand));
}

TEST_F(EffectCommands, TileFXFailures) {
  struct Case {
    const char* line;
    std::string error;
  };
  const Case cases[] = {
      {"10 TileFX 4", "SCRIPT ERROR (TileFX): Argument underrun"},
      {"10 TileFX 4 1 -SOUND", "SCRIPT ERROR (TileFX -SOUND): Argument underrun"},
      {"10 TileFX 4 1 -DELAY", "SCRIPT ERROR (TileFX -DELAY): Argument underrun"},
      {"10 TileFX 4 1 -COLOR 1 2", "SCRIPT ERROR (TileFX -COLOR): Argument underrun"},
      {"10 TileFX 4 1 -POS 1", "SCRIPT ERROR (TileFX -POS): Argument underrun"},
      {"10 TileFX 4 1 -fs", "SCRIPT ERROR (TileFX): Invalid option: -fs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({c.line}), 0) << c.line;
    EXPECT_EQ(Printed(), Failed(c.error, 0)) << c.line;
  }
}

TEST_F(EffectCommands, DrawTilesDrawsIntoTheViewAndRedrawsOnce) {
  game->ScriptObjectX = 0;
  game->ScriptObjectY = 4;
  EXPECT_EQ(Run({"10 DrawTiles 5 -MPOS 3 4 12 -PC 7 -SPOS -1 -2 -XYZ -TARGET"}), 1);
  EXPECT_EQ(Now(3, 4), Colour(5));
  EXPECT_EQ(Now(2, 2), Colour(12));
  EXPECT_EQ(Now(1, 0), Colour(7));
  EXPECT_EQ(Now(0, 4), 0u);      // -XYZ is tile 0: the cell is drawn blank
  EXPECT_EQ(Cell(3, 4), kLand);  // the map keeps its tiles
  // -NOREDRAW leaves the screen as it was.
  ASSERT_EQ(game->RedrawAll(), 1);
  EXPECT_EQ(Run({"10 DrawTiles 6 -MPOS 1 1 -NOREDRAW"}), 1);
  EXPECT_EQ(Now(1, 1), Colour(kLand));
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(Run({"10 DrawTiles 6 -MPOS 1"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (DrawTiles -MPOS): Argument underrun", 0));
  EXPECT_EQ(Run({"10 DrawTiles 6 -SPOS"}), 0);
  EXPECT_EQ(Printed(), Failed("SCRIPT ERROR (DrawTiles -SPOS): Argument underrun", 0));
}

}  // namespace
