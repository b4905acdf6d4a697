// Stand-in for the services of later rules that the turn cycle and movement
// call: the creatures' own turns, hit-point checks and leaving the map,
// random encounters, the party's turns and members,
// zoom-map retreat and escape craft. Each lets the turn go on
// as though nothing happened, and goes when its own rules are written.
#include "data/placed_objects.h"
#include "world/game.h"

// 2: the creature's turn is over and the next one may act.
int CGame::NPCTurn(CGCreature*) { return 2; }
int CGame::NPCLeaveMap(CGCreature*) { return 2; }
int CGame::CheckCreatureHP(CGCreature*) { return 2; }

int CGame::CheckRandomEncounter() { return 1; }

int CGame::EndPlayerTurnPM() { return 1; }
int CGame::EndOfTurnParty() { return 1; }
int CGame::PartyEat() { return 1; }
int CGame::ReturnPartyToMap() { return 1; }
int CGame::ClearPartyWaiting() { return 1; }
// No party is formed yet, so no member stands on the map or at a cell.
int CGame::CountPartyMembers(uint8_t) { return 0; }
int CGame::IsPMAtPos(int32_t, int32_t) { return 0; }

int CGame::ZoomMapRetreat(uint8_t) { return 1; }
// 3: no escape craft to board.
int CGame::BoardSecondaryCraft(uint8_t) { return 3; }
