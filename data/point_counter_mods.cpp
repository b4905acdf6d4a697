// The point-counter modifier chain and its roll.
#include "data/point_counter_mods.h"

#include <cstdlib>
#include <new>

#include "framework/messages.h"

namespace {

// Keeps a chain of point-counter modifiers and spends them as rolls are made. ApplyPointCMList
// walks the chain once per roll, sums what the applying elements give and unlinks the spent ones
// through RemoveAfter, which needs the predecessor because the links run one way.
constexpr uint8_t kTypeAll = 1;
constexpr uint8_t kTypeAC = 2;

}  // namespace

CPointCounterMod* CPointCounterModList::AddAfter(CPointCounterMod* after) {
  auto* element = new (std::nothrow) CPointCounterMod;
  if (!element) {
    PrintMessage("ERROR (CPointCounterModList::AddAfter): Could not allocate new element");
    return nullptr;
  }
  if (after) {
    element->Next = after->Next;
    after->Next = element;
  } else {
    element->Next = Head;
    Head = element;
  }
  return element;
}

void CPointCounterModList::RemoveAfter(CPointCounterMod* after) {
  CPointCounterMod** link = after ? &after->Next : &Head;
  CPointCounterMod* gone = *link;
  if (!gone) return;
  *link = gone->Next;
  delete gone;
}

void CPointCounterModList::DeleteAll() {
  while (Head) RemoveAfter(nullptr);
}

int ApplyPointCMList(CPointCounterModList* list, int8_t rollType) {
  if (!list) return 0;
  int total = 0;
  CPointCounterMod* previous = nullptr;
  CPointCounterMod* element = list->Head;
  while (element) {
    // An ALL element serves every roll type but AC, which only AC elements reach.
    bool applies = element->Type == kTypeAll ? rollType != kTypeAC : element->Type == rollType;
    if (applies && element->Points != 0) {
      int size = std::abs(static_cast<int>(element->Points));
      // With UseMax 2, Points 5 gives 2, 2 and 1 over three rolls; Points -3 takes 2, then 1.
      int given = size < element->UseMax ? size : element->UseMax;
      if (element->Points > 0) {
        total += given;
        element->Points = static_cast<int16_t>(element->Points - given);
      } else {
        total -= given;
        element->Points = static_cast<int16_t>(element->Points + given);
      }
    }
    CPointCounterMod* next = element->Next;
    // Elements that already stood at zero go too, whatever their type. After a removal previous
    // stays put, since it now precedes next.
    if (element->Points == 0)
      list->RemoveAfter(previous);
    else
      previous = element;
    element = next;
  }
  return total;
}

CPointCounterMod* FindNegativePointCM(const CPointCounterModList* list) {
  for (CPointCounterMod* element = list ? list->Head : nullptr; element; element = element->Next)
    if (element->Points < 0) return element;
  return nullptr;
}
