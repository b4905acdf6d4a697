// PartyIteratorRec: the state of a script's walk over the party, kept in
// the game's script object slot from the walk's start to its end.
#pragma once

#include <cstdint>

class CPCObject;

struct PartyIteratorRec {
  uint8_t Position = 0;            // where the next step looks for a member (1-based)
  CPCObject* StartChar = nullptr;  // active when the walk began; not owned
  static void Release(void* record) { delete static_cast<PartyIteratorRec*>(record); }
};
