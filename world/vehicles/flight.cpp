// The flight of an aircraft: a cell every 250 ms in the craft's direction,
// the arrow keys turn it, L lands where the landing terrain allows.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "world/game.h"

namespace {

constexpr uint32_t kFlightStepMs = 250;

// The facing an arrow key turns to, with its word; 255 for another key.
uint8_t ArrowFacing(uint32_t key, const char** word) {
  switch (key) {
    case win::VK_UP: *word = "NORTH"; return 0;
    case win::VK_RIGHT: *word = "EAST"; return 1;
    case win::VK_DOWN: *word = "SOUTH"; return 2;
    case win::VK_LEFT: *word = "WEST"; return 3;
    default: return 255;
  }
}

}  // namespace

int CGame::FlyVehicle(CGVehicle* vehicle) {
  if (!vehicle || !vehicle->Def) return 0;
  if (ScreenLocked) ClearScreenLocking();
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  const uint16_t landing = vehicle->Def->VLTerrain ? vehicle->Def->VLTerrain : vehicle->Def->TCap;
  MoveSound = 0;
  auto finish = [&](int result) {
    MoveSound = vehicle->Def->VSound[0];
    RestoreTextPause();
    return result;
  };
  CTextInput* input = GetCurrentInput();
  if (!input) return finish(0);
  static const int32_t kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
  uint8_t heading = 0;
  PrintMessageNNL("CMD: ");
  for (;;) {
    input->BeginKeyWait();
    ASleep(kFlightStepMs);
    if (gQuitRequested) return finish(1);
    uint32_t key = 0;
    if (!input->PollKey(&key)) {
      input->SetInputState(0);
      // A refused step keeps the craft where it is, still flying.
      const int step = MovePartyStep(kDx[heading], kDy[heading]);
      if (step == 0) return finish(0);
      if (step == 2 && !RedrawAll()) return finish(0);
      continue;
    }
    const char* word = nullptr;
    const uint8_t turned = ArrowFacing(key, &word);
    if (turned != 255) {
      heading = turned;
      PrintMessage("%s", word);
      PrintMessageNNL("CMD: ");
    } else if (key == 'L') {
      if (!IsMoveBlocked(landing, PartyX, PartyY)) {
        const char* name = vehicle->GetName();
        PrintMessage("LAND %s.", name ? name : "");
        return finish(1);
      }
      PrintMessage("LAND--NOT HERE!");
      PrintMessageNNL("CMD: ");
    } else if (key == win::VK_F12 && CheatAllowed) {
      PrintMessage("(DEBUG EXIT)");
      return finish(1);
    }
  }
}
