// The resistance chain of a character.
#include "data/pc_res_list.h"

#include <new>

// Builds, searches and frees the chain that runs from Head to a null Next.
CPCResEntry* CPCResList::AddHead() { return AddAfter(nullptr); }

CPCResEntry* CPCResList::AddAfter(CPCResEntry* after) {
  auto* entry = new (std::nothrow) CPCResEntry;
  if (!entry) return nullptr;
  // Pointing at the link itself, Head or a Next, lets one insertion serve both places.
  CPCResEntry** link = after ? &after->Next : &Head;
  entry->Next = *link;
  *link = entry;
  return entry;
}

int32_t CPCResList::GetIndex(const CPCResEntry* entry) const {
  int32_t position = 1;
  for (const CPCResEntry* e = Head; e; e = e->Next, ++position)
    if (e == entry) return position;
  return 0;
}

CPCResEntry* CPCResList::GetAt(int32_t n) const {
  if (n < 1) return nullptr;
  CPCResEntry* e = Head;
  while (e && --n > 0) e = e->Next;
  return e;
}

void CPCResList::DeleteAll() {
  while (Head) {
    // Next is read before the delete frees the entry that holds it.
    CPCResEntry* next = Head->Next;
    delete Head;
    Head = next;
  }
}
