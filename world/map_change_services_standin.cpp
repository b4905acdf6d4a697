// Stand-in for the services of later rules that the map change, building and
// leaving call: zoom-map lists and the party's position. Each goes when its
// own rules are built.
#include "world/game.h"

int CGame::ReloadZMEncList() { return 1; }

int CGame::RecordActivePCPosition() { return 1; }
