// Stand-in for the services of later rules that the map change, building and
// leaving call: the party's position. Each goes when its own rules are
// built.
#include "world/game.h"

int CGame::RecordActivePCPosition() { return 1; }
