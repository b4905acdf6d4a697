// Operations on a party list: finding, counting, marking and listing members.
#include "world/party/party_list.h"

#include "data/characters/pc_object.h"
#include "data/characters/point_counter_mods.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/array_moves.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

// Maps a 1-based position to slot pos - 1. A null list, a position outside 1 to GetSize and an
// empty slot all come back as null, so every loop built on this has to expect null members inside
// the range.
CPCObject* At(CVPList* list, int32_t pos) {
  if (!list || pos < 1 || pos > list->GetSize()) return nullptr;
  return static_cast<CPCObject*>(list->GetList()[pos - 1]);
}
// A member without a creature fails this test and the two below it. Negating one of them therefore
// also accepts null members, which is why callers pair !OnMap with Living or with a creature check
// of their own.
bool Living(const CPCObject* m) { return m && m->Creature && m->Creature->CurHP >= 1; }
bool OnMap(const CPCObject* m) { return m && m->Creature && m->Creature->State != 1; }
bool Awake(const CPCObject* m) { return m && m->Creature && m->Creature->Cond4 == 0; }
bool Waiting(const CPCObject* m) { return m && (m->PCFlags & kPCWaiting); }

}  // namespace

// Members have to go before the list, since At reads them out of its array. The caller's pointer
// is left dangling and must be cleared by the caller, as UIPartyStartGame does.
void FreePartyList(CVPList* list) {
  if (!list) return;
  for (int32_t i = 1; i <= list->GetSize(); ++i) delete At(list, i);
  delete list;
}

const char* PartyMemberName(const CPCObject* member) {
  if (!member || !member->Creature || !member->Creature->Def) return nullptr;
  return member->Creature->Def->Name;
}

int DisplayPartyList(CVPList* list, uint8_t mode) {
  if (!list) return 0;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (!m) continue;
    const CGCreature* c = m->Creature;
    if (!c || !c->Def) {
      PrintMessage("%d: UNDEFINED", pos);
      continue;
    }
    // A definition may have no name; the empty text keeps a null away from %s.
    const char* name = c->Def->Name ? c->Def->Name : "";
    if (mode != 1) {
      PrintMessage("%d: %s", pos, name);
      continue;
    }
    // The line is built in pieces: the spell points are added only when the member has a maximum,
    // and the empty PrintMessage ends it.
    PrintMessageNNL("%d: %s  HP %d/%d", pos, name, c->CurHP, c->Def->HP);
    if (m->SPMax) PrintMessageNNL("  SP %d/%d", m->SP, m->SPMax);
    PrintMessage("%s", "");
    // The entry of a dead member stops here, so none of the states below are listed for it.
    if (c->CurHP <= 0) {
      PrintMessage("DEAD");
      continue;
    }
    if (c->State == 1) PrintMessage("OFFMAP");
    if (c->Delay) PrintMessage("DELAYED");
    if (c->Cond1) PrintMessage("CAN'T ATTACK");
    if (c->Cond2) PrintMessage("CAN'T MOVE");
    if (c->Cond4) PrintMessage("ASLEEP");
    if (c->Cond3) PrintMessage("POISONED");
    if (FindNegativePointCM(m->PointCMs)) PrintMessage("MOD-");
    if (Waiting(m)) PrintMessage("WAITING");
  }
  return 1;
}

// An empty or null list counts as nobody living. With three members, one dead and two alive but
// with State 1, living is set and livingOnMap is not, so the result is 2.
int CheckPartyDeaths(CVPList* list) {
  if (!list || list->GetCount() == 0) return 1;
  bool living = false, livingOnMap = false;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (!m || !m->Creature) continue;
    CGCreature* c = m->Creature;
    // Setting State to 1 is what makes the death announced once: on the next call the member fails
    // this test. Negative hit points are raised to 0 at the same time.
    if (c->CurHP < 1 && c->State != 1) {
      c->CurHP = 0;
      c->State = 1;
      ClearConditions(c);
      PrintMessage("%s is dead!", PartyMemberName(m) ? PartyMemberName(m) : "");
    }
    if (c->CurHP >= 1) {
      living = true;
      if (c->State != 1) livingOnMap = true;
    }
  }
  if (!living) return 1;
  return livingOnMap ? 0 : 2;
}

// Returns 1 even when nobody qualifies, so callers must test *member; *position is then just the
// last slot tried. The search starts at the given position itself and goes round. With four slots,
// start 3 and members 3 and 4 dead, pos runs 3, 4, then 5, which becomes 1 with *wrapped set.
int GetPartyMember(CVPList* list, uint8_t start, CPCObject** member, uint8_t* position, uint8_t* wrapped) {
  if (!list || !member || !position || !wrapped) {
    PrintMessage("ERROR (GetPartyMember): Missing param(s)");
    return 0;
  }
  if (start == 0) {
    PrintMessage("ERROR (GetPartyMember): Invalid party position %d", start);
    return 0;
  }
  const int32_t size = list->GetSize();
  if (size < 1) {
    PrintMessage("ERROR (GetPartyMember): Invalid party size %d", size);
    return 0;
  }
  *member = nullptr;
  *wrapped = 0;
  int32_t pos = start;
  // Counting tries rather than positions visits each slot at most once, even when start lies
  // beyond the end and wraps on the first step.
  for (int32_t tries = 0; tries < size; ++tries, ++pos) {
    if (pos > size) {
      pos = 1;
      *wrapped = 1;
    }
    CPCObject* m = At(list, pos);
    *position = static_cast<uint8_t>(pos);
    if (OnMap(m) && Living(m)) {
      *member = m;
      break;
    }
  }
  return 1;
}

// Decides who acts for a cell shared by several members: 1 if this one may, 2 if an earlier member
// on the map, alive and awake stands on the same cell, 0 on error. With members 1 and 3 on one
// cell, 3 gets 2; once 1 falls asleep, 3 gets 1.
int CheckStackedPM(CVPList* list, uint8_t position) {
  if (!list) {
    PrintMessage("ERROR (CheckStackedPM): Missing param(s)");
    return 0;
  }
  if (position < 2) return 1;
  const int32_t size = list->GetSize();
  if (size < 1) {
    PrintMessage("ERROR (CheckStackedPM): Invalid party size %d", size);
    return 0;
  }
  if (position > size) {
    PrintMessage("ERROR (CheckStackedPM): Invalid pos %d greater than list size %d", position, size);
    return 0;
  }
  CPCObject* m = At(list, position);
  if (!m || !m->Creature) {
    PrintMessage("ERROR (CheckStackedPM): Could not get char %d", position);
    return 0;
  }
  for (int32_t pos = 1; pos < position; ++pos) {
    CPCObject* o = At(list, pos);
    if (OnMap(o) && Living(o) && Awake(o) && o->Creature->X == m->Creature->X && o->Creature->Y == m->Creature->Y)
      return 2;
  }
  return 1;
}

uint8_t GetPartyPos(CVPList* list, const CPCObject* character) {
  if (!list || !character) return 0;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos)
    if (At(list, pos) == character) return static_cast<uint8_t>(pos);
  return 0;
}

// Mode 3 leaves out waiting members; EndPlayerTurnPM uses a zero from it to notice that everyone
// still on the map is waiting.
int CountPartyMembers(CVPList* list, uint8_t mode) {
  if (!list) return 0;
  int n = 0;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (!m) continue;
    bool pass;
    switch (mode) {
      case 1: pass = true; break;
      case 2: pass = Living(m); break;
      case 3: pass = OnMap(m) && Living(m) && !Waiting(m); break;
      default: pass = OnMap(m) && Living(m); break;
    }
    if (pass) ++n;
  }
  return n;
}

int ReturnPartyToMap(CVPList* list) {
  if (!list) return 0;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    // The dead also carry State 1, set by CheckPartyDeaths, so the Living test is what keeps them
    // from being put back.
    if (Living(m) && !OnMap(m)) m->Creature->State = 0;
  }
  return 1;
}

// Drops each member's delay as well as the flag. CGame::UnwaitParty does the same but first keeps
// the longest delay for the party.
int ClearPartyWaiting(CVPList* list) {
  if (!list) return 0;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (!m) continue;
    if (m->Creature) m->Creature->Delay = 0;
    m->PCFlags &= ~kPCWaiting;
  }
  return 1;
}

// PCID 0 beats any level; otherwise the higher level wins and a tie keeps the earlier member. For
// levels 5, 7 and 2 where the last has PCID 0, the lead goes from 5 to 7 and ends at 2.
CPCObject* SelectLeadPC(CVPList* list) {
  CPCObject* lead = nullptr;
  if (!list) return nullptr;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (!m) continue;
    if (!lead) {
      lead = m;
      continue;
    }
    const bool mainM = m->PCID == 0, mainL = lead->PCID == 0;
    if ((mainM && !mainL) || (mainM == mainL && m->Level > lead->Level)) lead = m;
  }
  return lead;
}

CPCObject* FindPCByID(CVPList* list, uint16_t id) {
  if (!list) return nullptr;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (m && m->PCID == id) return m;
  }
  return nullptr;
}

// The first member that passes wins, so list order decides. value matters in mode 2 alone, and
// members without a creature are skipped in every mode.
CPCObject* FindPartyMember(CVPList* list, uint8_t mode, uint16_t value) {
  if (!list) return nullptr;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (!m || !m->Creature) continue;
    const CGCreature* c = m->Creature;
    bool pass;
    switch (mode) {
      case 1: pass = !OnMap(m); break;
      case 2: pass = m->ClassID == value; break;
      case 3: pass = OnMap(m) && Living(m) && Awake(m); break;
      case 4: pass = c->Delay || c->Cond2 || c->Cond4; break;
      default: pass = OnMap(m) && Living(m); break;
    }
    if (pass) return m;
  }
  return nullptr;
}

CPCObject* GetPartyMemberAt(CVPList* list, uint8_t position) { return At(list, position); }

// Mode 1 clears the flag for everyone, except included. Mode 2 sets it on all others and leaves
// the flag of except as it was; a null except marks the whole party.
int SetPartyWaiting(CVPList* list, CPCObject* except, uint8_t mode) {
  if (!list) return 0;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = At(list, pos);
    if (!m) continue;
    if (mode == 1) m->PCFlags &= ~kPCWaiting;
    if (mode == 2 && m != except) m->PCFlags |= kPCWaiting;
  }
  return 1;
}

// slot counts from 0, unlike the positions used elsewhere here, so a caller holding a position
// passes it less one.
int ClosePartyGap(CVPList* list, uint8_t slot) {
  if (!list || slot >= list->GetSize()) return 0;
  return CloseArrayGap(list->GetList(), list->GetSize(), slot);
}

// Steps in one direction without wrapping and accepts any member with a name, dead or off the map
// included. Start 0 means the first slot, or the last when going backwards. Returns 1 with a null
// member when nothing is found; *position is then 0, or start itself if that was past the end.
int GetCheckPMNW(CVPList* list, uint8_t start, uint8_t backwards, CPCObject** member, uint8_t* position) {
  if (!list || !member || !position) return 0;
  const int32_t size = list->GetSize();
  *member = nullptr;
  if (start > size) {
    *position = start;
    return 1;
  }
  int32_t pos = start ? start : (backwards ? size : 1);
  *position = 0;
  for (int32_t steps = 0; steps < size && pos >= 1 && pos <= size; ++steps, pos += backwards ? -1 : 1) {
    CPCObject* m = At(list, pos);
    const char* name = PartyMemberName(m);
    if (name) {
      *member = m;
      *position = static_cast<uint8_t>(pos);
      break;
    }
  }
  return 1;
}

int PromptDirCode(uint8_t* direction) {
  const uint32_t key = static_cast<uint32_t>(WaitInputKey());
  // Indexed by code, so the order has to follow the switch. The codes are the directions
  // DoSplitParty takes, where 4 leaves everyone on the party's cell.
  static const char* const kNames[] = {"NORTH", "EAST", "SOUTH", "WEST", "HERE"};
  uint8_t code;
  switch (key) {
    case win::VK_UP: code = 0; break;
    case win::VK_RIGHT: code = 1; break;
    case win::VK_DOWN: code = 2; break;
    case win::VK_LEFT: code = 3; break;
    case win::VK_SPACE: code = 4; break;
    default: PrintMessage("NONE!"); return 0;
  }
  PrintMessage("%s", kNames[code]);
  if (direction) *direction = code;
  return 1;
}

void ClearConditions(CGCreature* creature) {
  if (!creature) return;
  creature->Delay = 0;
  creature->Cond4 = 0;
  creature->Cond3 = 0;
  creature->Cond1 = 0;
  creature->Cond2 = 0;
}
