// The target cursor of ranged attacks: moved over the screen from the
// party's cell, it shows the distance and whether the line is blocked; and
// the ranged attack on the cell it chose.
#include <cstdlib>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/tile_ol_fx.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

// The arrow codes are consecutive, which lets key - kKeyLeft index the direction tables in
// SelectRangedTarget.
enum : int {
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40
};

}  // namespace

// The offsets are relative to the centre cell and work both ways: they give the cursor's start and
// receive the choice. Cancelling returns 1 with none set to 1; 0 means a failure.
int CGame::SelectRangedTarget(int32_t* dx, int32_t* dy, uint8_t* none, int16_t range) {
  CTileOLFX cursor;
  TileOLFXOpts options;
  options.Reuse = 1;
  options.GreyBox = 1;
  // Without a display nothing can be chosen, so this counts as a cancelled selection.
  if (!DisplayOn) {
    if (none) *none = 1;
    return 1;
  }
  if (!dx || !dy) {
    PrintMessage("ERROR (SelectRangedTarget): Position required");
    return 0;
  }
  if (!OHDisplay || !cursor.Init(OHDisplay)) return 0;
  int cx = 0, cy = 0;
  if (ScreenLocked) {
    cx = LockCellX;
    cy = LockCellY;
  } else {
    OHDisplay->GetCentreCell(&cx, &cy);
  }
  int across = 0, down = 0;
  OHDisplay->GetCellCount(&across, &down);
  int x = cx + *dx, y = cy + *dy;
  int dist = 0;
  auto onScreen = [&](int sx, int sy) { return sx >= 0 && sy >= 0 && sx < across && sy < down; };
  // A start off the screen, beyond the range or with a blocked line falls back to the centre cell.
  if (!onScreen(x, y)) {
    x = cx;
    y = cy;
  } else {
    dist = ApproxDistance(std::abs(cx - x), std::abs(cy - y));
    uint8_t los = 1;
    CheckViewLOS(&los, cx, cy, x, y);
    if (dist > range || los == 2) {
      x = cx;
      y = cy;
    }
  }
  // Tells whether Return may accept the current cell. It starts true because the start has either
  // passed the checks above or is the centre.
  bool valid = true;
  if (!cursor.Draw(x, y, 1, &options)) {
    cursor.Restore();
    return 0;
  }
  PrintMessage("DIST: %d", dist);
  PrintMessageNNL("CMD: ");
  for (;;) {
    const int key = WaitInputKey();
    // Quitting counts as cancelling and is checked before the key, so the loop cannot hold up the
    // exit.
    if (AIsQuitting()) {
      if (none) *none = 1;
      break;
    }
    if (key < kKeyReturn || key > kKeyDown) continue;
    if (key == kKeyReturn) {
      if (!valid) continue;
      *dx = x - cx;
      *dy = y - cy;
      if (none) *none = 0;
      break;
    }
    if (key == kKeyEscape) {
      if (none) *none = 1;
      break;
    }
    const int oldX = x, oldY = y;
    if (key == kKeySpace) {
      PrintMessage("CENTER");
      x = cx;
      y = cy;
    } else if (key >= kKeyLeft) {
      static const char* const kWords[4] = {"WEST", "NORTH", "EAST", "SOUTH"};
      static const int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
      const int k = key - kKeyLeft;
      PrintMessage("%s", kWords[k]);
      const int nx = x + kSteps[k][0], ny = y + kSteps[k][1];
      // The cursor stops only at the screen's edge. It may move onto cells out of range or sight,
      // which are then marked as invalid.
      if (onScreen(nx, ny)) {
        x = nx;
        y = ny;
      } else {
        PrintMessage("BLOCKED!");
        PlaySoundEffect(3, 0);
      }
    } else {
      continue;
    }
    const int d = ApproxDistance(std::abs(cx - x), std::abs(cy - y));
    // With a range of 5, a distance of 6 draws the cursor with code 2 and makes Return do nothing.
    // A line of sight result of 2 does the same at any distance.
    valid = d <= range;
    uint16_t code = valid ? 1 : 2;
    uint8_t los = 1;
    CheckViewLOS(&los, cx, cy, x, y);
    if (los == 2) {
      valid = false;
      code = 2;
      PrintMessage("DIST: %d (BLOCKED)", d);
    } else {
      PrintMessage("DIST: %d", d);
    }
    if ((x != oldX || y != oldY || key == kKeySpace) && !cursor.Draw(x, y, code, &options)) {
      cursor.Restore();
      return 0;
    }
    PrintMessageNNL("CMD: ");
  }
  cursor.Restore();
  return 1;
}

int CGame::ChooseRangedTarget(int32_t* x, int32_t* y, uint8_t* none, int16_t range) {
  if (!x || !y || !none) return 0;
  int32_t dx = 0, dy = 0;
  // A negative coordinate means no earlier target, and the cursor starts on the party. With the
  // party at 10, 10 and the last target at 13, 9 it starts at offset 3, -1.
  if (LastTargetX >= 0 && LastTargetY >= 0) {
    dx = LastTargetX - PartyX;
    dy = LastTargetY - PartyY;
  }
  if (!SelectRangedTarget(&dx, &dy, none, range)) return 0;
  // Cancelling leaves the last target as it was for the next attack.
  if (*none) return 1;
  LastTargetX = static_cast<int16_t>(PartyX + dx);
  LastTargetY = static_cast<int16_t>(PartyY + dy);
  *x = LastTargetX;
  *y = LastTargetY;
  return 1;
}

int CGame::AttackSelectedTarget(const char* label) {
  PrintNewLine();
  const CGCreature* creature = ActivePC ? ActivePC->Creature : nullptr;
  // Without an active creature or its definition the range is 0.
  const int16_t range = creature && creature->Def ? static_cast<int16_t>(creature->Def->Range) : 0;
  int32_t x = 0, y = 0;
  uint8_t none = 1;
  if (!ChooseRangedTarget(&x, &y, &none, range)) return 0;
  if (!label) label = "ATTACK";
  if (!none) {
    PrintMessageNNL("%s", label);
    MissSound = 10;
    HitSound = 11;
    // The result of the attack is returned as it is, and no prompt is printed here; only the
    // cancelled case below calls CMDPrompt.
    return AttackAt(x, y, 1);
  }
  if (Verbosity == 4)
    PrintMessage("%s -- NONE!", label);
  else
    PrintMessage("%s--NONE!", label);
  CMDPrompt();
  return 1;
}
