// Stand-in loaders of the definition tables still to be written (effects,
// classes, complex spells): they load nothing. Their free routines only
// release the list, since no loader here ever puts a record into one.
#include "data/pending_definition_loaders.h"

#include "framework/vp_list.h"
#include "framework/vpi_list.h"

int LoadEffectTableDefault(CVPList**, uint16_t) { return 0; }
void FreeEffectTable(CVPList* list) { delete list; }

CVPIList* LoadClassList(uint16_t, const char*) { return nullptr; }
void FreeClassDefList(CVPIList* list) { delete list; }

CVPList* LoadCSpellList(uint16_t) { return nullptr; }
void FreeCSpellList(CVPList* list) { delete list; }
