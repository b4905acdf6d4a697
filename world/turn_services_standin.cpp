// Stand-in for the services of later rules that the turn cycle and movement
// call: zoom-map retreat. It lets the turn go on
// as though nothing happened, and goes when its own rules are written.
#include "world/game.h"

int CGame::ZoomMapRetreat(uint8_t) { return 1; }
