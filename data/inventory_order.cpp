// Reading the inventory order list against the item definitions.
#include "data/inventory_order.h"

#include "framework/data_file_reader.h"
#include "framework/messages.h"
#include "framework/vp_list.h"
#include "framework/word_list.h"

// Reads the order list from the reader's open file and drops it when it has more entries than
// there are definitions. A null itemDefs counts as none, so then only an empty list passes.
CWORDList* LoadInvOrder(CDataFileReader* reader, CVPList* itemDefs) {
  CWORDList* list = nullptr;
  if (reader && reader->file) list = LoadCreateWListSWOpenFile(reader->file, 0);
  const int32_t defined = itemDefs ? itemDefs->GetCount() : 0;
  if (list && list->count > defined) {
    delete list;
    list = nullptr;
  }
  if (!list) PrintMessage("ERROR (LoadInvOrder): Failed to load or create list");
  return list;
}
