// Stand-ins for the services of later subsystems that the game object calls.
#include "world/game_pending_services.h"

#include <new>

#include "data/pc_object.h"
#include "data/pending_records_standin.h"
#include "framework/vp_list.h"
#include "framework/vpi_linked_list.h"
#include "framework/vpi_list.h"
#include "world/game.h"
#include "world/q_map.h"

void FreePartyList(CVPList* list) {
  if (!list) return;
  for (int32_t i = 1; i <= list->GetSize(); ++i) delete static_cast<CPCObject*>(list->Get(i));
  delete list;
}

void FreeZMEncList(CVPILinkedList* list) { delete list; }
