// The demo's balloon and star rocket in flight, with keys timed on the
// virtual clock: a cell every 250 ms in the air, orbit, hyperwarp jumps and
// the landing run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/items/inventory.h"
#include "demo_play_fixture.h"
#include "framework/media/sound_set.h"
#include "platform/win_headless.h"
#include "platform/win_sound.h"
#include "support/text_match.h"
#include "support/wave_file.h"

namespace {

using testsupport::Has;

using testsupport::Wav;

class DemoFlight : public DemoPlayTest {
 protected:
  // Stands the character on a cell of the field and boards what is there.
  void BoardAt(int x, int y) {
    game->PartyX = x;
    game->PartyY = y;
    me->X = static_cast<int16_t>(x);
    me->Y = static_cast<int16_t>(y);
    ASSERT_EQ(game->Board(), 1);
    ASSERT_NE(game->ActivePC->Vehicle, nullptr);
    Printed();
  }
  // Keys pressed at virtual times after now.
  static void KeysAt(std::initializer_list<std::pair<uint32_t, uint32_t>> keys) {
    const uint32_t now = win::headless::Now();
    for (const auto& [after, key] : keys) win::headless::InjectKey(now + after, key);
  }
  static void Typed(uint32_t after, const std::string& text) {
    const uint32_t now = win::headless::Now();
    for (char c : text) win::headless::InjectKey(now + after, static_cast<uint32_t>(c));
    win::headless::InjectKey(now + after, win::VK_RETURN);
  }
  int32_t FuelCells() { return game->ActivePC->Inventory->GetByID(13)->Quantity; }
};

TEST_F(DemoFlight, TheBalloonFliesACellEachQuarterSecondTurnsAndLandsOnlyOnLand) {
  BoardAt(13, 13);
  SetCell(13, 12, 2);  // water under the first cell of the flight
  // One step north onto the water, L refused there, a turn east, one step, L.
  KeysAt({{300, 'L'}, {550, win::VK_RIGHT}, {1100, 'L'}});
  const uint32_t took = Took([&] { EXPECT_EQ(game->LaunchCmd(), 1); });
  const std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "LAUNCH--Balloon")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "LAND--NOT HERE!"));
  EXPECT_TRUE(Has(lines, "EAST"));
  EXPECT_TRUE(Has(lines, "LAND Balloon."));
  EXPECT_EQ(game->PartyX, 14);
  EXPECT_EQ(game->PartyY, 12);
  EXPECT_EQ(took, 1250u);
  EXPECT_EQ(game->ActivePC->Vehicle->DefID, 4);  // still aboard after landing
  EXPECT_EQ(game->MoveSound, 0);                 // the balloon's own step sound again

  // Cheats allowed, F12 leaves the flight at once.
  game->CheatAllowed = 1;
  KeysAt({{100, win::VK_F12}});
  EXPECT_EQ(game->LaunchCmd(), 1);
  EXPECT_TRUE(Has(Printed(), "(DEBUG EXIT)"));
}

TEST_F(DemoFlight, TheStarRocketOrbitsWarpsToVerdantAndLands) {
  BoardAt(16, 13);
  ASSERT_EQ(FuelCells(), 3);
  // Keys are polled every 100 ms, and one key is taken a poll: a word while
  // orbiting, a warp cancelled by an empty YAKO=, a warp to Verdant, the
  // landing and, down the first column of the landing field, L again.
  KeysAt({{150, win::VK_UP}, {250, 'H'}});
  Typed(310, "10");
  win::headless::InjectKey(win::headless::Now() + 320, win::VK_RETURN);
  KeysAt({{350, 'H'}});
  Typed(430, "10");
  Typed(440, "20");
  Typed(450, "30");
  KeysAt({{500, 'L'}, {1000, 'L'}});
  EXPECT_EQ(game->LaunchCmd(), 1);
  const std::vector<std::string> lines = Printed();
  for (const char* text : {"LAUNCH--Star Rocket", "PREPARE FOR LAUNCH!", "YOU ARE ORBITTING Terra.", "CLIMB",
                           "PREPARE FOR HYPERWARP!", "YOU ARE ORBITTING Verdant.", "LAND Star Rocket."})
    EXPECT_TRUE(Has(lines, text)) << text << "\n" << testing::PrintToString(lines);
  EXPECT_EQ(FuelCells(), 2);  // the cancelled warp used none
  EXPECT_EQ(game->CurrentMapID(), 7);
  EXPECT_EQ(game->PartyX, 0);
  EXPECT_GE(game->PartyY, 3);  // the landing run went down the first column
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeOverhead);
  EXPECT_EQ(game->GameInPlay, 1);
  // The bar of the flight: label and signed number on each row.
  ASSERT_EQ(game->DrawSpaceSB(2, 10, -3, 0), 1);
  EXPECT_EQ(BarRow(0).rfind("FUEL=+0002", 0), 0u) << BarRow(0);
  EXPECT_EQ(BarRow(1).rfind("XENO=+0010", 0), 0u) << BarRow(1);
  EXPECT_EQ(BarRow(2).rfind("YAKO=-0003", 0), 0u) << BarRow(2);
  EXPECT_EQ(BarRow(3).rfind("ZABO=+0000", 0), 0u) << BarRow(3);
}

TEST_F(DemoFlight, DeepSpaceHasNowhereToLandAndTheSunEndsTheGame) {
  BoardAt(16, 13);
  KeysAt({{150, 'H'}});
  Typed(210, "1");
  Typed(220, "2");
  Typed(230, "3");
  KeysAt({{280, 'L'}, {350, 'H'}});
  Typed(440, "5");
  Typed(450, "5");
  Typed(460, "5");
  KeysAt({{500, win::VK_SPACE}});  // the key after the crash
  EXPECT_EQ(game->LaunchCmd(), 1);
  const std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "YOU ARE IN DEEP SPACE.")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "NOT HERE!"));
  EXPECT_TRUE(Has(lines, "YOU HAVE HIT the Sun!"));
  EXPECT_EQ(FuelCells(), 1);
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
  EXPECT_EQ(ui->UIControl->EndMenuSave, 0);
}

TEST_F(DemoFlight, WithoutThePilotSuitTheRocketExplodesAndWithoutFuelItCannotWarp) {
  BoardAt(16, 13);
  game->ActivePC->Inventory->GetByID(13)->Quantity = 0;
  KeysAt({{150, 'H'}});
  Typed(210, "10");
  Typed(220, "20");
  Typed(230, "30");
  KeysAt({{300, win::VK_F12}});
  game->CheatAllowed = 1;
  EXPECT_EQ(game->LaunchCmd(), 1);
  std::vector<std::string> lines = Printed();
  EXPECT_TRUE(Has(lines, "NO FUEL!")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "(DEBUG EXIT)"));
  EXPECT_EQ(ui->UIControl->UIMode, kUIModeOverhead);
  EXPECT_EQ(game->CurrentMapID(), 1);

  game->ActivePC->Armor = 0;
  KeysAt({{100, win::VK_SPACE}});
  EXPECT_EQ(game->LaunchCmd(), 1);
  lines = Printed();
  EXPECT_TRUE(Has(lines, "YOU HAVE EXPLODED!"));
  EXPECT_FALSE(Has(lines, "ORBITTING"));
  EXPECT_EQ(game->GameInPlay, 0);
  EXPECT_EQ(ui->UIControl->GameEnded, 1);
}

TEST_F(DemoFlight, TheShipsRunningSoundLoopsWhileAboardAndAMissingOneRefusesTheBoarding) {
  win::WaveOutForceSdl(false);
  win::WaveOutSetHeadlessDevices(1);
  dir.Write("5.wav", Wav(20));
  dir.Write("SSET.dat", "SS: 1\nS: 5\n");
  CVPIList* sounds = LoadCreateSoundSet("DATA1", "SSET.dat");
  ASSERT_NE(sounds, nullptr);
  DeleteSoundSet(game->SoundSet);  // the demo's own, in place of this one
  game->SoundSet = sounds;
  auto* ship = static_cast<CGVehicleDef*>(game->VehicleDefs->Get(2));
  ship->VSound[0] = 0;
  ship->VSound[1] = 5;
  win::WaveOutClearLog();
  BoardAt(6, 8);
  EXPECT_EQ(game->ActivePC->Vehicle->DefID, 2);
  EXPECT_EQ(game->MoveSound, 0);  // the ship's step sound
  game->PartyX = 6;
  game->PartyY = 7;
  ASSERT_EQ(game->XitCmd(), 1);
  EXPECT_EQ(game->ActivePC->Vehicle, nullptr);
  // The loop ran from the boarding until the exit stopped it.
  const std::vector<std::string> log = win::WaveOutLog();
  ASSERT_FALSE(log.empty());
  for (const std::string& entry : log) EXPECT_NE(entry.find("5.wav"), std::string::npos) << entry;
  EXPECT_NE(log.back().find("stopped"), std::string::npos) << log.back();
  EXPECT_EQ(game->MoveSound, 2);  // the overhead view's own again

  ship->VSound[1] = 7;  // not in the set
  game->PartyY = 7;
  EXPECT_EQ(game->Board(), 0);
  game->SoundSet = nullptr;
  DeleteSoundSet(sounds);
}

}  // namespace
