// Stand-in for the services of later rules that creatures and powers
// call: the party (nobody is found without one). Each goes when its real
// service is written.
#include "data/inventory.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/pc_res_list.h"
#include "data/placed_objects.h"
#include "data/record_list.h"
#include "framework/messages.h"
#include "framework/vp_list.h"
#include "world/game.h"

CPCObject* CGame::GetLivePM(int32_t) { return nullptr; }
CPCObject* CGame::GetPMAtPos(int32_t, int32_t) { return nullptr; }
int CGame::SwapActivePM(CPCObject*) { return 1; }

