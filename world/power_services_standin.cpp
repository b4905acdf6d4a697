// Stand-in for the services of later rules that creatures and powers
// call: the party (nobody is found without one), using a location's trigger and the
// attack on a cell (its no-target case). Each goes when its real service is written.
#include "data/inventory.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/pc_res_list.h"
#include "data/placed_objects.h"
#include "data/record_list.h"
#include "framework/messages.h"
#include "world/game.h"

CPCObject* CGame::GetLivePM(int32_t) { return nullptr; }
CPCObject* CGame::GetPMAtPos(int32_t, int32_t) { return nullptr; }
int CGame::SwapActivePM(CPCObject*) { return 1; }

int CGame::UseLocationTrigger() { return 1; }

int CGame::AttackAt(int32_t x, int32_t y, uint8_t) {
  AnimateMissile(PartyX, PartyY, x, y, 0);
  PrintMessage("--MISS");
  PlaySoundEffect(MissSound, 0);
  return 2;
}
