// Stand-in for the zoom-map fight that an attack on a map of attack type
// ZOOM starts: entering it records the call and starts nothing, and the
// fight's result always lets the turn go on (2). Goes when the zoom map is
// written.
#include <cstdio>

#include "world/game.h"

int CGame::EnterZoomMap(int32_t x, int32_t y, CGCreature*, uint8_t mode) {
  char call[64];
  snprintf(call, sizeof call, "EnterZoomMap %d %d %d", x, y, mode);
  ZoomStandInCalls.emplace_back(call);
  return 1;
}

int CGame::ZoomAttackResult(uint8_t) { return 2; }
