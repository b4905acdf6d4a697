// CPointCounterModList: a character's point-counter modifiers, each giving up
// to its use maximum of points to every roll of its type until its points run out.
#pragma once

#include <cstdint>

struct CPointCounterMod {
  uint8_t Type = 0;  // the roll type: NONE 0, ALL 1, AC 2, AB 3, FORT 4, REF 5, WILL 6
  uint16_t GroupID = 0;
  int16_t Points = 0;  // positive a bonus, negative a penalty
  uint8_t UseMax = 0;  // points given (or taken) per roll
  CPointCounterMod* Next = nullptr;
};

// A singly linked chain that owns its elements.
class CPointCounterModList {
 public:
  CPointCounterModList() = default;
  ~CPointCounterModList() { DeleteAll(); }
  CPointCounterModList(const CPointCounterModList&) = delete;
  CPointCounterModList& operator=(const CPointCounterModList&) = delete;

  // A new zeroed element after the given one, or at the head for null; null
  // after "ERROR (CPointCounterModList::AddAfter): Could not allocate new element".
  CPointCounterMod* AddAfter(CPointCounterMod* after);
  // Deletes the element after the given one, or the head for null.
  void RemoveAfter(CPointCounterMod* after);
  void DeleteAll();

  CPointCounterMod* Head = nullptr;
};

// The bonus of one roll of the type: each applying element gives (or takes)
// up to its use maximum and loses as much; spent elements leave the chain.
int ApplyPointCMList(CPointCounterModList* list, int8_t rollType);
// The first element with negative points, null when none (or no list).
CPointCounterMod* FindNegativePointCM(const CPointCounterModList* list);
