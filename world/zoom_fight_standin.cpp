// Stand-in for entering a fixed or generated zoom map, leaving it and
// setting up its enemies: each refuses (0). Goes when the zoom-map fight
// is written.
#include "world/game.h"
#include "world/zoom_fight.h"

int CGame::DoStaticZoomMap(int32_t, int32_t, uint16_t, uint8_t, uint8_t, uint16_t, const StaticZMOpts*) { return 0; }
int CGame::DoDynamicZoomMap(int32_t, int32_t, uint16_t, uint8_t, uint8_t, const uint8_t*) { return 0; }
int CGame::ExitZoomMap() { return 0; }
int CGame::CreateZMEnemyGroup(uint16_t, uint8_t, uint8_t, ZMEncInfo*, const ZMPattern*) { return 0; }
int CGame::SetZMEncounterState(int32_t, CVPList*, ZMEncInfo*, CGCreatureDef*) { return 0; }
