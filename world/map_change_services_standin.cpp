// Stand-in for the services of later rules that the map change, building and
// leaving call: item security, zoom-map lists and the party. Each goes when
// its own rules are built.
#include "world/game.h"

int CGame::SetCheckItemSecurity() { return 1; }
int CGame::ItemListCheckSecurity() { return 1; }

int CGame::ReloadZMEncList() { return 1; }
int CGame::SaveCreaturePCData() { return 1; }

int CGame::UnsplitParty() { return 1; }
int CGame::DrawPartyTiles() { return 1; }
int CGame::PDispErase() { return 1; }
int CGame::RecordActivePCPosition() { return 1; }
