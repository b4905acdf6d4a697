// Stand-in loaders of the definition tables still to be written: they load
// nothing. Their free routines only release the list, since no loader here
// ever puts a record into one; the effects list alone may hold records that
// were put there by hand, which it deletes.
#include "data/pending_definition_loaders.h"

#include "data/effect.h"

#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/vpt_list.h"

CVPIList* LoadClassList(uint16_t, const char*) { return nullptr; }
void FreeClassDefList(CVPIList* list) { delete list; }

int LoadStoreDefsDefault(CVPTList**, uint16_t) { return 0; }
void FreeStoreDefs(CVPTList* list) { delete list; }

int LoadTreasureDefsDefault(CVPList**, uint16_t) { return 0; }
void FreeTreasureDefs(CVPList* list) { delete list; }

CVPList* LoadTreasureExFileDefault(uint16_t) { return nullptr; }
