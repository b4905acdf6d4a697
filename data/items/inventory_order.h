// The custom inventory order: the item definition IDs in the order the
// inventory is listed, read from a data or save file.
#pragma once

#include <cstdint>

class CDataFileReader;
class CVPList;
class CWORDList;

// Reads a self-sized list of item IDs from the rest of the reader's line (the
// size first), at most as many as there are item definitions. A new list, or
// null after "ERROR (LoadInvOrder): Failed to load or create list".
CWORDList* LoadInvOrder(CDataFileReader* reader, CVPList* itemDefs);

class CGInventory;

// The number of slots of an order list: its count read as the unsigned
// 16-bit value it is (a list may hold up to 65535 IDs).
int32_t InvOrderSize(const CWORDList* order);
// A new list with the IDs of the defined items in ID order, the rest of its
// slots (one per defined item, at most 65535) 0. Null on failure (printed).
CWORDList* CreateInvOrderList(CVPList* itemDefs);
// Repairs an order list against the definitions: IDs out of range,
// duplicates and undefined IDs are removed and every defined ID missing is put
// into a free slot. 1 when sound or repaired (also for no list), 0 on error.
int CheckInvOrderList(CWORDList* order, CVPList* itemDefs);
// The player moves held items in the order, creating the list on request.
// 2 when the list changed or was created, 1 unchanged, 0 on error.
int ReorderInventory(CGInventory* inventory, CWORDList** order, CVPList* itemDefs);
