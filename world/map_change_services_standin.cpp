// Stand-in for the services of later rules that the map change, building and
// leaving call: item security and zoom-map lists. Each goes when its own
// rules are built.
#include "world/game.h"

int CGame::SetCheckItemSecurity() { return 1; }
int CGame::ItemListCheckSecurity() { return 1; }

int CGame::ReloadZMEncList() { return 1; }

int CGame::RecordActivePCPosition() { return 1; }
