// Complex spells: CGCSpell, the spell list CGCSpellList read from
// "cspells.dat", and the menu operations over a list of known spell IDs.
#pragma once

#include <cstdint>

#include "framework/lists/vp_list.h"

class CVPIList;

class CGCSpell {
 public:
  CGCSpell() = default;
  ~CGCSpell() { delete[] Name; }
  CGCSpell(const CGCSpell&) = delete;
  CGCSpell& operator=(const CGCSpell&) = delete;

  char* Name = nullptr;  // owned
  uint8_t SPCost = 0;
  uint16_t RefID = 0;
  uint8_t BValue = 0;
};

// A CVPList whose 1-based position is the spell ID, and the state of the
// spell being cast. Always deleted as itself: its destructor frees the
// spells and the held script.
class CGCSpellList : public CVPList {
 public:
  CGCSpellList() = default;
  ~CGCSpellList();

  // Takes over a loaded script, freeing the one held before.
  void SetScript(CVPIList* script);

  uint16_t RefID = 0;
  uint8_t BValue = 0;
  CVPIList* Script = nullptr;  // owned
};

// Null when the file is missing or broken (each error printed).
CGCSpellList* LoadCSpellList(uint16_t scenarioNum);
CGCSpellList* LoadCSpellListFile(const char* path);
void FreeCSpellList(CGCSpellList* list);

// The known-spell operations; a spell is affordable when its cost is at most
// the available points.
int ListCSpells(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points);
int ListCSpellsByID(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, uint8_t mode);
CGCSpell* GetListedCSpell(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, int32_t n);
int32_t GetListedCSpellPos(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, int32_t n);
CGCSpell* FindCSpellByName(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, const char* text);
CGCSpell* GetKnownCSpell(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, uint16_t id);
