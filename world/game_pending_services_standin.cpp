// Stand-ins for the services of later subsystems that the game object calls.
#include "world/game_pending_services.h"

#include <new>

#include "data/enc_table.h"
#include "data/pc_object.h"
#include "framework/vp_list.h"
#include "framework/vpi_linked_list.h"
#include "framework/vpi_list.h"
#include "world/game.h"
#include "world/q_map.h"

void FreeZMEncList(CVPILinkedList* list) { delete list; }
