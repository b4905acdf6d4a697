// Stand-in loaders of the definition tables still to be written (classes):
// they load nothing. Their free routines only release the list, since no
// loader here ever puts a record into one; the effects list alone may hold
// records that were put there by hand, which it deletes.
#include "data/pending_definition_loaders.h"

#include "data/effect.h"

#include "framework/vp_list.h"
#include "framework/vpi_list.h"

CVPIList* LoadClassList(uint16_t, const char*) { return nullptr; }
void FreeClassDefList(CVPIList* list) { delete list; }
