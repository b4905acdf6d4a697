// The flight of a space craft: launch, orbit, hyperwarp jumps between the
// scenario's space locations and the landing run on the landing map; the
// space image and the status bar of the flight.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "data/maps/space_locations.h"
#include "display/ba_display.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// Runs the flight as a blocking loop that polls for one key at a time until the craft lands, is
// destroyed or the loop is told to quit. SpaceFlight finds the location belonging to the map being
// left and keeps position and fuel in locals, which DrawSpaceSB prints. A jump replaces the
// position and may leave no current location. Landing changes the map first and then hands over to
// SpaceLanding, where the party's cell sweeps the map until a key stops it.
constexpr uint32_t kSpacePollMs = 100;
constexpr uint16_t kOrbitSound = 30, kLaunchSound = 31, kWarpSound = 32, kWarpedSound = 33;

// Owns the loaded space locations for one flight.
struct SpaceLocs {
  CVPList* list = nullptr;
  ~SpaceLocs() { Free(); }
  // Called early on the ways out of the flight and again by the destructor; clearing the pointer
  // keeps the second call from passing on a freed list.
  void Free() {
    FreeSpaceLocs(list);
    list = nullptr;
  }
};

// One coordinate asked for; false for an empty answer.
bool AskCoordinate(const char* prompt, int32_t* value) {
  PrintMessageNNL("%s", prompt);
  const char* text = GetInputString(11);
  // Only an empty answer is refused. Text without leading digits goes through strtol as 0 and
  // counts as a coordinate.
  if (!text || !*text) return false;
  *value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  return true;
}

void PrintSBRow(CTextDisplay* td, int row, const char* label, int32_t value) {
  if (!td || !td->SetRow(row) || !td->SetColumn(0)) return;
  char text[24];
  // The sign is printed even for positive values and digits are padded to four: 12 gives
  // "FUEL=+0012", ten characters, the same width as the blanks that wipe the old value.
  std::snprintf(text, sizeof text, "%s%+.4d", label, value);
  td->PrintClipped("          ", 0, 0);
  td->SetColumn(0);
  td->PrintClipped(text, 0, 0);
}

}  // namespace

int CGame::DrawSpaceSB(int32_t fuel, int32_t xeno, int32_t yako, int32_t zabo) {
  CTextDisplay* td = SBTextDisplay;
  if (!td) return 1;
  PrintSBRow(td, 0, "FUEL=", fuel);
  PrintSBRow(td, 1, "XENO=", xeno);
  PrintSBRow(td, 2, "YAKO=", yako);
  PrintSBRow(td, 3, "ZABO=", zabo);
  return 1;
}

int CGame::ShowSpaceImage(CBArray* image) { return ShowImageFile("space.til", image); }

// Blanks the shared image in place, so the picture must be loaded again through ShowSpaceImage
// before it can reappear, as the jump does.
int CGame::ClearSpaceImage(CBArray* image) {
  if (!image) return 0;
  if (image->data) image->Fill(0);
  if (ImageDisplay) {
    ImageDisplay->SetImage(image);
    return ImageDisplay->Display();
  }
  return 1;
}

int CGame::SpaceFlight(CGVehicle* vehicle) {
  if (!vehicle || !vehicle->Def || !ActivePC) return 0;
  SpaceLocs locs;
  locs.list = LoadSpaceLocs(ScenarioNum);
  if (!locs.list) return 0;
  // A nonzero ExitMap1.Map takes precedence over the current map as the place of departure. If no
  // space location belongs to that map, the flight ends before anything is shown.
  const uint16_t startID = ExitMap1.Map ? ExitMap1.Map : CurrentMapID();
  CGSpaceLoc* current = FindSpaceLocByID(locs.list, startID);
  if (!current) return 0;

  const uint16_t fuelID = vehicle->Def->Items[2];
  CGItem* fuelItem = fuelID && ActivePC->Inventory ? ActivePC->Inventory->GetByID(fuelID) : nullptr;
  // The flight counts down this copy and tests it before touching fuelItem. With 2 units two jumps
  // succeed, and the third stops at "NO FUEL!". Without a fuel item the craft still launches but
  // cannot jump.
  int32_t fuel = fuelItem ? fuelItem->Quantity : 0;
  int32_t xeno = current->X, yako = current->Y, zabo = current->Z;

  // The image display keeps the picture it shows, so the flight draws into
  // the game's own image rather than one that ends with the flight.
  if (!ScriptImage) ScriptImage = new (std::nothrow) CBArray;
  CBArray* image = ScriptImage;
  if (!image) return 0;
  const uint8_t savedMode = UIControl ? UIControl->UIMode : 0;
  auto restoreMode = [&] {
    if (UIControl) UIControl->UIMode = savedMode;
  };
  // Unlike commonEnd, this does not bring back the saved mode. It returns 1 as an ordinary finish
  // does, so the end of the game shows in GameInPlay and GameEnded, not in the result.
  auto endGame = [&] {
    if (UIControl) {
      UIControl->UpdatePending = 1;
      UIControl->GameEnded = 1;
      UIControl->EndMenuSave = 0;
    }
    GameInPlay = 0;
    if (UIControl) UIControl->UIMode = 0;
    ClearSpaceImage(image);
    if (SBTextDisplay) SBTextDisplay->Clear();
    locs.Free();
    return 1;
  };
  auto commonEnd = [&](int result) {
    PlaySoundEffect(kOrbitSound, 4);
    restoreMode();
    ClearSpaceImage(image);
    RedrawPending = 1;
    locs.Free();
    return result;
  };

  PrintMessage("PREPARE FOR LAUNCH!");
  DrawSpaceSB(fuel, xeno, yako, zabo);
  if (UIControl) UIControl->UIMode = 0;
  DisplayActiveView();
  PrintMessage("HYPERWARP ENGAGED!");
  PlaySoundEffect(kLaunchSound, 0);
  ShowSpaceImage(image);
  // ShowImageFile sets this mode only when the picture was shown; setting it here keeps the flight
  // in image mode even when that failed.
  if (UIControl) UIControl->UIMode = kUIModeImage;

  const uint16_t suit = vehicle->Def->Items[1];
  // An ID of 0 demands no suit; otherwise the worn armor must match exactly. The test follows the
  // launch, so wrong armor ends the game instead of refusing the flight.
  if (suit != 0 && ActivePC->Armor != suit) {
    PrintMessage("YOU HAVE EXPLODED!");
    PressAnyKey();
    return endGame();
  }
  CTextInput* input = GetCurrentInput();
  if (!input) return commonEnd(0);
  PrintMessage("YOU ARE ORBITTING %s.", current->Name ? current->Name : "");
  PlaySoundEffect(kOrbitSound, 3);
  PrintMessageNNL("CMD: ");
  for (;;) {
    input->BeginKeyWait();
    ASleep(kSpacePollMs);
    if (gQuitRequested) return commonEnd(1);
    uint32_t key = 0;
    if (!input->PollKey(&key)) {
      input->SetInputState(0);
      continue;
    }
    switch (key) {
      case win::VK_SPACE: PrintMessage("CENTER"); break;
      case win::VK_LEFT: PrintMessage("LEFT"); break;
      case win::VK_UP: PrintMessage("CLIMB"); break;
      case win::VK_RIGHT: PrintMessage("RIGHT"); break;
      case win::VK_DOWN: PrintMessage("DIVE"); break;
      case 'H': {
        PrintMessage("HYPERWARP TO:");
        int32_t x = 0, y = 0, z = 0;
        // The first empty answer stops the questions and cancels the jump before any fuel is
        // spent.
        if (!AskCoordinate("XENO=", &x) || !AskCoordinate("YAKO=", &y) || !AskCoordinate("ZABO=", &z)) break;
        if (fuel <= 0) {
          PrintMessage("NO FUEL!");
          break;
        }
        --fuel;
        if (fuelItem) DecInvItem(fuelItem);
        CGSpaceLoc* found = FindSpaceLocByPos(locs.list, x, y, z);
        xeno = x;
        yako = y;
        zabo = z;
        PrintMessage("PREPARE FOR HYPERWARP!");
        PlaySoundEffect(kWarpSound, 0);
        PrintMessage("HYPERWARP ENGAGED!");
        ClearSpaceImage(image);
        PlaySoundEffect(kWarpedSound, 0);
        ShowSpaceImage(image);
        if (UIControl) UIControl->UIMode = kUIModeImage;
        DrawSpaceSB(fuel, xeno, yako, zabo);
        // An empty position is a valid destination that still costs fuel. The null stored here
        // makes a later landing answer "NOT HERE!".
        current = found;
        if (!found) {
          PrintMessage("YOU ARE IN DEEP SPACE.");
        } else if (found->Kind == 2) {
          PrintMessage("YOU HAVE HIT %s!", found->Name ? found->Name : "");
          PlaySoundEffect(kOrbitSound, 4);
          ClearSpaceImage(image);
          PressAnyKey();
          return endGame();
        } else {
          PrintMessage("YOU ARE ORBITTING %s.", found->Name ? found->Name : "");
        }
        break;
      }
      case 'L': {
        PrintMessage("LAND");
        if (!current || current->MapID == 0) {
          PrintMessage("NOT HERE!");
          break;
        }
        PlaySoundEffect(kOrbitSound, 4);
        const uint16_t map = current->MapID;
        // The map changes before the flight is taken down, so a failure can still leave through
        // commonEnd, with ExitMap1.Map untouched.
        if (!ChangeMap(map, 0, 0, 0)) return commonEnd(0);
        restoreMode();
        ExitMap1.Map = 0;
        ClearSpaceImage(image);
        locs.Free();
        return SpaceLanding(vehicle);
      }
      case win::VK_F12:
        if (!CheatAllowed) continue;
        PrintMessage("(DEBUG EXIT)");
        return commonEnd(1);
      default: continue;
    }
    // Reached only by a break from the switch. Idle polls and ignored keys continue past it, so
    // they do not print the prompt again.
    PrintMessageNNL("CMD: ");
  }
}

int CGame::SpaceLanding(CGVehicle* vehicle) {
  if (!vehicle || !vehicle->Def) return 0;
  auto finish = [&](int result) {
    RestoreTextPause();
    return result;
  };
  if (!ChangeMap(0, 0, 0, 0) || !RedrawAll()) return finish(0);
  CTextInput* input = GetCurrentInput();
  if (!input) return finish(0);
  PrintMessageNNL("CMD: ");
  for (;;) {
    input->BeginKeyWait();
    ASleep(kSpacePollMs);
    if (gQuitRequested) return finish(1);
    uint32_t key = 0;
    if (!input->PollKey(&key)) {
      input->SetInputState(0);
      // Each poll without a key moves the party one row down, then to the top of the next column,
      // and from the last column back to the first. On a map 20 wide and 10 high, (4,9) leads to
      // (5,0) and (19,9) to (0,0).
      int32_t x = PartyX, y = PartyY + 1;
      if (y >= MapHeight) {
        y = 0;
        x = x + 1 >= MapWidth ? 0 : x + 1;
      }
      if (!ChangeMap(0, x, y, 0) || !RedrawAll()) return finish(0);
      continue;
    }
    if (key == 'L') {
      // The cell reached when the key is polled decides the landing. Blocked terrain takes the
      // active creature's hit points to 0, yet the result is 1 either way.
      if (IsMoveBlocked(vehicle->Def->VLTerrain, PartyX, PartyY)) {
        if (CGCreature* creature = GetActiveCreature()) creature->CurHP = 0;
      } else {
        const char* name = vehicle->GetName();
        PrintMessage("LAND %s.", name ? name : "");
      }
      return finish(1);
    }
    if (key == win::VK_F12 && CheatAllowed) {
      PrintMessage("(DEBUG EXIT)");
      return finish(1);
    }
  }
}
