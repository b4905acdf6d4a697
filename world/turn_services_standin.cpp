// Stand-in for the services of later rules that the turn cycle and movement
// call: the party's turns and members,
// and zoom-map retreat. Each lets the turn go on
// as though nothing happened, and goes when its own rules are written.
#include "world/game.h"

int CGame::EndPlayerTurnPM() { return 1; }
int CGame::EndOfTurnParty() { return 1; }
int CGame::PartyEat() { return 1; }
int CGame::ReturnPartyToMap() { return 1; }
int CGame::ClearPartyWaiting() { return 1; }
// No party is formed yet, so no member stands on the map or at a cell.
int CGame::CountPartyMembers(uint8_t) { return 0; }
int CGame::IsPMAtPos(int32_t, int32_t) { return 0; }

int CGame::ZoomMapRetreat(uint8_t) { return 1; }
