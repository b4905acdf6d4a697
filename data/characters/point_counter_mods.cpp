// The point-counter modifier chain and its roll.
#include "data/characters/point_counter_mods.h"

#include <cstdlib>
#include <new>

#include "framework/text/messages.h"

namespace {

// Runs a chain of bonuses and penalties that wear away as rolls use them. AddReplacePointCM
// updates the element of a known group or appends one for a new group, and ApplyPointCMList
// charges a roll to the matching elements and drops those at 0. The chain is singly linked and
// deletion goes through RemoveAfter, so loops that delete carry the previous element along.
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
  // Nothing follows the given element, or the list is empty; DeleteAll relies on the head case to
  // empty the chain.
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
    // An ALL element serves every roll type but AC, which needs an element of its own type.
    bool applies = element->Type == kTypeAll ? rollType != kTypeAC : element->Type == rollType;
    if (applies && element->Points != 0) {
      // Widened to int first, since the size of -32768 does not fit in 16 bits.
      int size = std::abs(static_cast<int>(element->Points));
      // The last use gives only what is left: 7 points with a use maximum of 3 give 3, 3 and 1
      // over three rolls.
      int given = size < element->UseMax ? size : element->UseMax;
      if (element->Points > 0) {
        total += given;
        element->Points = static_cast<int16_t>(element->Points - given);
      } else {
        total -= given;
        // A penalty moves up towards 0: -5 with a use maximum of 2 takes 2 from the roll and
        // becomes -3.
        element->Points = static_cast<int16_t>(element->Points + given);
      }
    }
    // Read now, as the element may be deleted on the next step.
    CPointCounterMod* next = element->Next;
    // An element at 0 leaves even when this roll's type did not match it. After a removal previous
    // stays, since it now precedes next.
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

const char* GetPointCMTypeName(int type) {
  static const char* const kNames[] = {"NONE", "ALL", "AC", "AB", "FORT", "REF", "WILL"};
  return type >= 0 && type <= 6 ? kNames[type] : "UNDEF";
}

void DisplayNumberedPointCMs(const CPointCounterModList* list) {
  int n = 0;
  for (const CPointCounterMod* e = list ? list->Head : nullptr; e; e = e->Next, ++n)
    PrintMessage("%d: MT: %s  GR: %d  PTS: %d  UM: %d", n, GetPointCMTypeName(e->Type), e->GroupID, e->Points,
                 e->UseMax);
}

void DisplayPointCMs(const CPointCounterModList* list) {
  if (!list || !list->Head) return;
  PrintMessage("Point modifiers:");
  for (const CPointCounterMod* e = list->Head; e; e = e->Next)
    PrintMessage(" Type: %s  Points: %d  Use Max: %d", GetPointCMTypeName(e->Type), e->Points, e->UseMax);
}

int AddReplacePointCM(CPointCounterModList* list, uint8_t type, uint16_t groupID, int16_t points, uint8_t useMax) {
  if (!list) return 0;
  CPointCounterMod* last = nullptr;
  for (CPointCounterMod* e = list->Head; e; e = e->Next) {
    last = e;
    if (e->GroupID != groupID) continue;
    // The use maximum decides first and the size of the points only breaks a tie. Against 10
    // points at 2 per use, 1 point at 3 per use replaces it, while 10 at 2 is refused.
    if (useMax < e->UseMax) return 3;
    if (useMax == e->UseMax && std::abs(static_cast<int>(points)) <= std::abs(static_cast<int>(e->Points))) return 3;
    e->Points = points;
    e->Type = type;
    e->UseMax = useMax;
    return 2;
  }
  // The loop found no such group, so last is the end of the chain, or null for an empty list,
  // which makes the new element the head.
  CPointCounterMod* added = list->AddAfter(last);
  if (!added) return 0;
  added->Type = type;
  added->GroupID = groupID;
  added->Points = points;
  added->UseMax = useMax;
  return 1;
}

int RemovePointCMByPoints(CPointCounterModList* list, int16_t points) {
  if (!list || points == 0) return 2;
  const int size = std::abs(static_cast<int>(points));
  CPointCounterMod* previous = nullptr;
  for (CPointCounterMod* e = list->Head; e; previous = e, e = e->Next) {
    bool sameSign = (points > 0 && e->Points > 0) || (points < 0 && e->Points < 0);
    // The first fit in chain order goes, not the closest: for 5 points, a chain of 8, 2, 4 loses
    // the 2.
    if (sameSign && std::abs(static_cast<int>(e->Points)) <= size) {
      list->RemoveAfter(previous);
      return 1;
    }
  }
  return 2;
}

int RemovePointCMBySign(CPointCounterModList* list, int16_t sign) {
  if (!list || sign == 0) return 2;
  int removed = 0;
  CPointCounterMod* previous = nullptr;
  CPointCounterMod* e = list->Head;
  while (e) {
    CPointCounterMod* next = e->Next;
    if ((sign > 0 && e->Points > 0) || (sign < 0 && e->Points < 0)) {
      list->RemoveAfter(previous);
      removed = 1;
    } else {
      // Only an element that stays can become the predecessor for the next removal.
      previous = e;
    }
    e = next;
  }
  return removed ? 1 : 2;
}

int CheckCreatePointCMList(CPointCounterModList** place) {
  if (!place) {
    PrintMessage("ERROR (CheckCreatePointCMList): Missing param(s)");
    return 0;
  }
  if (*place) return 1;
  *place = new (std::nothrow) CPointCounterModList;
  if (!*place) {
    PrintMessage("ERROR (CheckCreatePointCMList): Could not create list");
    return 0;
  }
  return 1;
}

int32_t CapPointCMValue(const CPointCounterModList* list, uint16_t value, int16_t maximum, uint16_t excludedGroup) {
  int32_t s = 0;
  // Bonuses and penalties both add their size, so they do not cancel out. An excluded group of 0
  // leaves nothing out.
  for (const CPointCounterMod* e = list ? list->Head : nullptr; e; e = e->Next)
    if (excludedGroup == 0 || e->GroupID != excludedGroup) s += std::abs(static_cast<int>(e->Points));
  // With a maximum of 20 and 15 already in the list, a value of 4 passes whole and 8 is cut to 5;
  // from 20 in the list on, the result is 0.
  if (value + s <= maximum) return value;
  if (s >= maximum) return 0;
  return maximum - s;
}
