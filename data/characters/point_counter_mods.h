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

class CPointCounterModList;
void DisplayNumberedPointCMs(const CPointCounterModList* list);
void DisplayPointCMs(const CPointCounterModList* list);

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
  void DisplayNumbered() const { DisplayNumberedPointCMs(this); }
  void Display() const { DisplayPointCMs(this); }

  CPointCounterMod* Head = nullptr;
};

// The type keyword of a code, "UNDEF" for others.
const char* GetPointCMTypeName(int type);
// Prints "%d: MT: %s  GR: %d  PTS: %d  UM: %d" per element (from 0).
void DisplayNumberedPointCMs(const CPointCounterModList* list);
// "Point modifiers:" and one line per element, for a list with elements.
void DisplayPointCMs(const CPointCounterModList* list);
// 1 added at the end, 2 an element of the group replaced, 3 kept (the old
// one is at least as strong), 0 when no element can be made.
int AddReplacePointCM(CPointCounterModList* list, uint8_t type, uint16_t groupID, int16_t points, uint8_t useMax);
// Removes the first element of the same sign whose size is at most that of
// points: 1; 2 when none (also for 0 points or an empty list).
int RemovePointCMByPoints(CPointCounterModList* list, int16_t points);
// Removes every bonus (sign above 0) or every penalty (below 0): 1 when any
// went, else 2.
int RemovePointCMBySign(CPointCounterModList* list, int16_t sign);
// Makes an empty list at *place when there is none: 1; 0 on an error.
int CheckCreatePointCMList(CPointCounterModList** place);
// The part of value that still fits under maximum beside the sizes of the
// points of every element (those of the excluded group left out).
int32_t CapPointCMValue(const CPointCounterModList* list, uint16_t value, int16_t maximum, uint16_t excludedGroup);

// The bonus of one roll of the type: each applying element gives (or takes)
// up to its use maximum and loses as much; spent elements leave the chain.
int ApplyPointCMList(CPointCounterModList* list, int8_t rollType);
// The first element with negative points, null when none (or no list).
CPointCounterMod* FindNegativePointCM(const CPointCounterModList* list);
