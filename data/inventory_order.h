// The custom inventory order: the item definition IDs in the order the
// inventory is listed, read from a data or save file.
#pragma once

class CDataFileReader;
class CVPList;
class CWORDList;

// Reads a self-sized list of item IDs from the rest of the reader's line (the
// size first), at most as many as there are item definitions. A new list, or
// null after "ERROR (LoadInvOrder): Failed to load or create list".
CWORDList* LoadInvOrder(CDataFileReader* reader, CVPList* itemDefs);
